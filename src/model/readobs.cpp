// Observed spectrum files: frequency in column 1, the intensity in a chosen column 2 to 6.
// The whole file is read into working arrays first; the stored spectrum changes only when the
// file was read to its end (and, for an NRVS grid that differs, the prompt was answered).
#include "model/readobs.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "base/textio.h"
#include "platform/filechooserhook.h"
#include "platform/interpolationhook.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMaxColumns = 6;            // numbers read from one line
constexpr double kGridTolerance = 0.1;    // cm-1 at the last point: the grids are the same
constexpr double kLowestGridPoint = 0.01; // cm-1: points below it do not set the interval
constexpr double kEndSlack = 0.001;       // cm-1 a grid end may be passed by rounding
constexpr double kSmallestStart = 9e19;   // start of the search for the smallest intensity
constexpr int32_t kSpare = 20;            // spare points of every stored array
constexpr size_t kMaxWalk = 2000000;      // points an interpolated grid may reach

struct Points {
    std::vector<double> x, y;
};

// The stored data of one NRVS component: copied out, so that reallocation cannot lose them.
std::vector<double> storedvalues(int c, int j, int32_t limit)
{
    const ModelDataBlock& m = ModelData;
    const double* y = m.obsSpecY[c][kObsNrvs][j];
    int32_t n = std::min(m.obsSpecYCount[c][kObsNrvs][j], m.obsSpecYCapacity[c][kObsNrvs][j]);
    n = std::min(n, limit);
    if (y == nullptr || n <= 0)
        return {};
    return std::vector<double>(y, y + n);
}

// Replaces the stored points of (c, k, j) by values (and the shared grid by grid when given),
// with spare room for room points. False after the allocation failure was reported.
bool store(int c, int k, int j, const std::vector<double>& values, const std::vector<double>* grid,
           size_t room)
{
    if (room + kSpare > static_cast<size_t>(INT32_MAX / 2)) {
        errormessage("New allocation for observed spectrum failed");
        return false;
    }
    if (!allocobsspectrum(c, k, j, static_cast<int32_t>(room) + kSpare, grid != nullptr ? 1 : 0))
        return false;
    ModelDataBlock& m = ModelData;
    std::copy(values.begin(), values.end(), m.obsSpecY[c][k][j]);
    m.obsSpecYCount[c][k][j] = static_cast<int32_t>(values.size());
    if (grid != nullptr) {
        std::copy(grid->begin(), grid->end(), m.obsSpecX[c][k]);
        m.obsSpecXCount[c][k] = static_cast<int32_t>(grid->size());
    }
    return true;
}

// The intensity at x of the polyline (xs, ys): 0 outside [xs[0], xs[last] + slack]. The
// bracket index o is kept between calls, so that a rising walk is linear in time.
double valueat(const std::vector<double>& xs, const std::vector<double>& ys, double x, double slack,
               size_t& o)
{
    const size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || !(x >= xs[0]) || !(x <= xs[n - 1] + slack))
        return 0.0;
    if (x >= xs[n - 1])
        return ys[n - 1];
    o = std::min(std::max<size_t>(o, 1), n - 1);
    while (o < n - 1 && xs[o] < x)
        ++o;
    while (o > 1 && xs[o - 1] >= x)
        --o;
    const double width = xs[o] - xs[o - 1];
    if (!(width > 0.0))
        return ys[o];
    return ys[o - 1] + (ys[o] - ys[o - 1]) * (x - xs[o - 1]) / width;
}

// The mean step of a grid taken to start at 0: the frequency of its last point at
// kLowestGridPoint or more over that point's index. False with fewer than two such points.
bool gridinterval(const std::vector<double>& x, double& interval, size_t& last)
{
    size_t counted = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] >= kLowestGridPoint) {
            ++counted;
            last = i;
        }
    }
    if (counted < 2)
        return false;
    interval = x[last] / static_cast<double>(last);
    return std::isfinite(interval) && interval > 0.0;
}

// grid continued past its end in steps of interval while it stays within end (+ slack). False
// (reported) when the walk would grow beyond any sensible length.
bool continuegrid(std::vector<double>& grid, double interval, double end)
{
    if (grid.empty())
        return true;
    const double room = (end + kEndSlack - grid.back()) / interval; // points to add
    const size_t allowed = kMaxWalk - std::min(grid.size(), kMaxWalk);
    if (!(room <= static_cast<double>(allowed))) {
        errormessage("The interpolated NRVS grid would hold more than %zu points - reading "
                     "aborted",
                     kMaxWalk);
        return false;
    }
    const double start = grid.back();
    for (size_t step = 1; start + static_cast<double>(step) * interval <= end + kEndSlack; ++step)
        grid.push_back(start + static_cast<double>(step) * interval);
    return true;
}

// Values of (xs, ys) on grid: index 0 and everything past the data's end (+ slack) 0.0. The
// result stops after the last grid point within the data, so its length counts index 0 too.
std::vector<double> resample(const std::vector<double>& xs, const std::vector<double>& ys,
                             const std::vector<double>& grid, double slack)
{
    std::vector<double> out;
    if (grid.empty())
        return out;
    const size_t n = std::min(xs.size(), ys.size());
    const double end = n > 0 ? xs[n - 1] + slack : -1.0;
    out.push_back(0.0);
    size_t o = 1;
    for (size_t i = 1; i < grid.size() && grid[i] <= end; ++i)
        out.push_back(valueat(xs, ys, grid[i], slack, o));
    return out;
}

// Reads every data line of the file into p (intensities from column `column`, converted to
// cm-1 units); largest and smallest intensity read. False after a reported failure.
bool readpoints(const std::string& path, int column, bool eVUnits, Points& p, double& largest,
                double& smallest)
{
    LineReader in(path);
    if (!in.isOpen()) {
        errormessage("File open failed\n%s", in.openError().c_str());
        return false;
    }
    const ModelDataBlock& m = ModelData;
    largest = 0.0;
    smallest = kSmallestStart;
    while (in.next()) {
        std::string line = in.line();
        for (char& ch : line) {
            if (ch == 'D' || ch == 'd')
                ch = 'E'; // exponents written with D
            else if (ch == '\t')
                ch = ' ';
        }
        double v[kMaxColumns] = {};
        const int found = sscanfields(line, "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                                      &v[5]);
        if (found <= 0)
            continue; // blank or comment line
        if (found < column) {
            char reason[80];
            std::snprintf(reason, sizeof reason, "%d numbers, the intensity is in column %d", found,
                          column);
            errormessage("Too few columns of data - reading aborted at line %d\n%s",
                         in.lineNumber(), in.error(reason).c_str());
            return false;
        }
        double x = v[0];
        double y = v[column - 1];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            errormessage("File read failed\n%s",
                         in.error("the frequency and intensity must be finite numbers").c_str());
            return false;
        }
        if (eVUnits) {
            x *= m.meVFactor;
            y /= m.cmPerEv;
        }
        largest = std::max(largest, y);
        smallest = std::min(smallest, y);
        p.x.push_back(x);
        p.y.push_back(y);
    }
    if (in.failed()) {
        errormessage("File read failed\n%s", in.readError().c_str());
        return false;
    }
    return true;
}

// Joins component j's new points to the NRVS grid of configuration c. False when nothing was
// stored (reported, or the prompt answered "Abort Reading").
bool mergenrvs(int c, int j, const Points& p)
{
    ModelDataBlock& m = ModelData;
    const int32_t oldCount = std::min(m.obsSpecXCount[c][kObsNrvs],
                                      m.obsSpecXCapacity[c][kObsNrvs]);
    const double* oldPtr = m.obsSpecX[c][kObsNrvs];
    const std::vector<double> oldX(oldPtr, oldPtr + std::max(oldCount, 0));
    const size_t n = p.x.size();

    double oldInterval = 0.0, newInterval = 0.0;
    size_t oldLast = 0, newLast = 0;
    if (!gridinterval(oldX, oldInterval, oldLast) || !gridinterval(p.x, newInterval, newLast)) {
        errormessage("The NRVS frequencies cannot be interpolated: the stored and the new grid "
                     "each need two points at 0.01 cm-1 or more - reading aborted");
        return false;
    }
    const double diff = static_cast<double>(newLast) * (oldInterval - newInterval);

    if (std::fabs(diff) <= kGridTolerance) {
        // The same grid: the longer of the two frequency lists stays.
        if (static_cast<size_t>(oldCount) < n)
            return store(c, kObsNrvs, j, p.y, &p.x, n);
        return store(c, kObsNrvs, j, p.y, nullptr, n);
    }

    char message[512];
    std::snprintf(message, sizeof message,
                  "Frequency intervals for the new data differ from the old ones by %5.2f cm-1 "
                  "at the maximum [new] frequency of %8.2f cm-1.\n\nOld interval: %8.5f cm-1 -  "
                  "New interval: %8.5f cm-1\n\nSpectra values will have to be interpolated - "
                  "do you want to use the new or old frequencies?",
                  diff, p.x[newLast], oldInterval, newInterval);
    const int answer = askinterpolation(message);
    if (answer == kInterpolationAbort)
        return false;

    if (answer == kInterpolationUseNew) {
        // The new frequencies become the grid; the other components follow them.
        std::vector<double> grid = p.x;
        if (!continuegrid(grid, newInterval, oldX.back()))
            return false;
        std::vector<double> others[kSpecComponents];
        size_t gridCount = n;
        for (int k = 0; k < kSpecComponents; ++k) {
            if (k == j || m.obsSpecYCount[c][kObsNrvs][k] <= 0)
                continue;
            const std::vector<double> y = storedvalues(c, k, oldCount);
            others[k] = resample(oldX, y, grid, 0.0);
            gridCount = std::max(gridCount, others[k].size());
        }
        for (int k = 0; k < kSpecComponents; ++k)
            if (!others[k].empty() && !store(c, kObsNrvs, k, others[k], nullptr, grid.size()))
                return false;
        grid.resize(std::max(grid.size(), n));
        if (!store(c, kObsNrvs, j, p.y, &grid, grid.size()))
            return false;
        m.obsSpecXCount[c][kObsNrvs] = static_cast<int32_t>(gridCount);
        return true;
    }

    // The stored frequencies stay; the new values are laid onto them.
    std::vector<double> grid = oldX;
    if (!continuegrid(grid, oldInterval, p.x.back()))
        return false;
    const std::vector<double> values = resample(p.x, p.y, grid, kEndSlack);
    const size_t gridCount = std::max(oldX.size(), values.size());
    for (int k = 0; k < kSpecComponents; ++k) {
        if (k == j || m.obsSpecYCount[c][kObsNrvs][k] <= 0)
            continue;
        // Room up to the new grid length, zero-filled; the count stays.
        if (m.obsSpecYCapacity[c][kObsNrvs][k] < static_cast<int32_t>(gridCount)) {
            const std::vector<double> y = storedvalues(c, k, INT32_MAX);
            if (!store(c, kObsNrvs, k, y, nullptr, gridCount))
                return false;
        }
    }
    grid.resize(gridCount);
    return store(c, kObsNrvs, j, values, &grid, grid.size());
}

std::string withoutfolders(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool readobsspectrumfile(const std::string& path, int kind, int j)
{
    ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    if (c < 0 || c >= kIsoConfigs || kind < 0 || kind >= kSpecKinds || j < 0 ||
        j >= kSpecComponents || (kind != kObsNrvs && j != 0)) {
        errormessage("Internal error: no observed spectrum %d, %d, %d", c, kind, j);
        return false;
    }
    const int column = (m.obsColumn >= 2 && m.obsColumn <= kMaxColumns) ? m.obsColumn : 2;
    Points p;
    double largest = 0.0, smallest = kSmallestStart;
    if (!readpoints(path, column, m.obsUnits == 0, p, largest, smallest))
        return false;

    const bool merge = kind == kObsNrvs && m.obsSpecXCount[c][kObsNrvs] > 0 &&
                       m.obsSpecX[c][kObsNrvs] != nullptr;
    if (merge) {
        if (!mergenrvs(c, j, p))
            return false;
    } else if (!store(c, kind, j, p.y, &p.x, p.x.size())) {
        return false;
    }
    m.obsSpecArea[c][kind][j] = largest;

    double* y = m.obsSpecY[c][kind][j];
    const int32_t count = std::min(m.obsSpecYCount[c][kind][j], m.obsSpecYCapacity[c][kind][j]);
    if (kind == kObsInfrared && m.obsResonance != 0)
        for (int32_t i = 0; i < count; ++i)
            y[i] = largest - y[i];
    if (m.obsBaseline == 1 || m.obsBaseline == 2) {
        const double base = m.obsBaseline == 1 ? smallest : m.obsBaselineValue;
        for (int32_t i = 0; i < count; ++i)
            y[i] -= base;
        m.obsSpecArea[c][kind][j] -= base;
    }
    m.obsSpecSource[c][kind][j] = withoutfolders(path);
    return true;
}

void readobsspectrum(int kind, int mode)
{
    int j = 0;
    if (mode == 1) {
        j = nrvsParams.readOrientation;
        if (j < 0 || j >= kSpecComponents) {
            errormessage("Internal error: no NRVS component %d", j);
            return;
        }
        if (j == 0)
            ModelData.currentIsoConfig = 0;
    }
    const char* title = "Read an NRVS Data File";
    const char* extension = "dos";
    const char* description = "NRVS Data files";
    if (kind == kObsInfrared && mode == 0) {
        title = "Read an Infrared Data File";
        extension = "txt";
        description = "Infrared Data files";
    } else if (kind == kObsRaman && mode == 0) {
        title = "Read a Raman Data File";
        extension = "txt";
        description = "Raman Data files";
    }
    std::string path;
    if (!choosefile(ChooseMode::Open, title, extension, description, path))
        return;
    readobsspectrumfile(path, mode == 1 ? kObsNrvs : kind, j);
}

// The PICT writers read back by the decoder written from the public format description: the
// header and frame, the vector picture against the same plot on the recording port, the
// screen copy against the window's bitmap, the file chooser and clipboard roads, failures.
#include "output/pictwrite.h"
#include "output/outputservices.h"
#include "output/rasterbands.h"

#include "../plots/plotdevices.h"
#include "model/plotmodel.h"
#include "output/pictencode.h"
#include "output/pngwriter.h"
#include "pictdecoded.h"
#include "plots/atomsplot.h"
#include "support/ui/dialogdriver.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class PictWriters : public PlotModelTest {
protected:
    // Collects every message the writers show, with text and caption; tests check its count and
    // order, and an empty log means no message at all.
    ScopedRecorder messages;
    TempDir dir;
    // Serves as the PICT text measure, so label widths in the written picture come from the same
    // port whose advance asdecoded uses to place texts.
    RecordingPort measure;
    // Initialised from the live drawer before the constructor body swaps in drawqdplot, so it
    // holds whatever drawer was set before the test, and the destructor puts that drawer back.
    BandPlotDrawer keptDrawer = outputServices.plotBands;

    PictWriters()
    {
        outputServices.plotBands = drawqdplot;
        SetPictTextMeasure(&measure);
        // Both resolutions are reset to 72 for each test because AppState is shared global state;
        // the header cases override pictDotsPerUnit themselves.
        AppState.pictDotsPerUnit = 72;
        AppState.outputDpi = 72;
        // Cleared so PICT choices left by one test cannot steer the next.
        pictChoices = PictRunChoices{};
        AppState.pictDestination = 0;
        AppState.outputMonochrome = 0;
        AppState.lastDirectory = dir.path();
        // The PNG handler is needed by the bitmap test's PNG writing and loading; it is added only
        // when absent, so repeated fixtures do not register it twice.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }
    ~PictWriters() override
    {
        // Unset before the members are destroyed, since measure dies right after this body and a
        // kept pointer would dangle.
        SetPictTextMeasure(nullptr);
        outputServices.plotBands = keptDrawer;
    }

    // Two labelled atoms and their bond.
    void diatomic()
    {
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N2"}});
        bond(1, 2);
        // Labels are switched on so the drawing holds text operations; the vector test insists on
        // at least two.
        ModelData.atomLabelMode = 1;
    }
};

// The recording port's operations in the decoder's words: lines with both ends, texts with
// their pen position (the recording port's widths), font names left out.
std::vector<std::string> asdecoded(const std::vector<std::string>& ops)
{
    // Rebuilds the pen position the recording port leaves implicit: a move sets it, a line reports
    // both ends and leaves the pen at its far end, and a text is reported where it starts.
    std::vector<std::string> out;
    // Before any move or size operation the pen is at the origin and the text size is 12.
    int x = 0, y = 0, size = 12;
    for (const std::string& op : ops) {
        std::istringstream in(op);
        std::string word;
        in >> word;
        if (word == "move") {
            in >> x >> y;
        } else if (word == "line") {
            int x1 = 0, y1 = 0;
            in >> x1 >> y1;
            out.push_back("line " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(x1) + " " + std::to_string(y1));
            x = x1;
            y = y1;
        } else if (word == "text") {
            // Skips the five characters of "text " and keeps the rest, spaces included.
            const std::string text = op.substr(5);
            out.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + text);
            // Integer arithmetic, floored at one: at size 12 a three-letter label moves the pen 3
            // × max(1, kTextAdvance × 12 / 10) to the right.
            x += static_cast<int>(text.size()) * std::max(1, RecordingPort::kTextAdvance * size / 10);
        } else if (word == "size") {
            in >> size;
            out.push_back(op);
        } else if (word != "font") {
            out.push_back(op);
        }
    }
    return out;
}

// The operation kinds compared between the decoded picture and the port; framing lines such as
// picsize, version, header and clip are checked separately.
const std::vector<std::string> kDrawingWords = {"pen",       "fore",      "back",
                                                "line",      "text",      "size",
                                                "paintrect", "eraserect", "paintoval",
                                                "frameoval"};

struct HeaderCase {
    const char* name;
    double width, height, dpi;
    const char* frame;
    const char* header;
};

TEST_F(PictWriters, HeaderFrameAndResolutionAsTheFormatDescribes)
{
    diatomic();
    // The header's resolution is dots per inch in 16.16 fixed point: 72 × 65536 = 4718592 and 254
    // × 65536 = 16646144, with the fraction cut. A resolution of 0 falls back to 72. The frame
    // reads top, left, bottom, right, and fractional sizes are cut, so 236.9998 × 100.4 gives 100
    // and 236.
    const HeaderCase cases[] = {
        {"300 x 200 at 72", 300, 200, 72, "frame 0 0 200 300", "header -2 4718592 4718592"},
        {"1000 square at 254", 1000, 1000, 254, "frame 0 0 1000 1000", "header -2 16646144 16646144"},
        {"fraction of a dot cut", 236.9998, 100.4, 118.11, "frame 0 0 100 236",
         "header -2 7740456 7740456"}, // 118.11 x 65536 = 7740456.96
        {"none set yet: 72", 300, 200, 0, "frame 0 0 200 300", "header -2 4718592 4718592"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.pictDotsPerUnit = c.dpi;
        const std::string path = dir.file("header.pict");
        ASSERT_TRUE(writemetafileto(0, path, c.width, c.height));
        const DecodedPict d = decodepict(path);
        ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
        // At least five lines: picsize, frame, version, header and the closing end.
        ASSERT_GE(d.lines.size(), 5u);
        const std::string bytes = readfile(path);
        // The picsize field is the file length less its 512-byte header, kept to the low 16 bits
        // and shown twice.
        EXPECT_EQ(d.lines[0], "picsize " + std::to_string((bytes.size() - 512) & 0xFFFF) + " " +
                                  std::to_string((bytes.size() - 512) & 0xFFFF));
        EXPECT_EQ(d.lines[1], c.frame);
        EXPECT_EQ(d.lines[2], "version 2");
        EXPECT_EQ(d.lines[3], c.header);
        EXPECT_EQ(d.lines.back(), "end");
    }
}

TEST_F(PictWriters, VectorPictureHoldsTheOperationsOfTheRecordingPort)
{
    diatomic();
    // The expected operations come from the same plot drawn on the recording port; the count of
    // texts keeps the comparison from passing on a drawing without labels.
    const std::vector<std::string> want = asdecoded(portdrawing(400, 300));
    ASSERT_GE(std::count_if(want.begin(), want.end(),
                            [](const std::string& s) { return s.rfind("text ", 0) == 0; }),
              2);
    const std::string path = dir.file("vector.pict");
    ASSERT_TRUE(writemetafileto(0, path, 400, 300));
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
    EXPECT_EQ(decodedof(d, kDrawingWords), want);
    // A single clip, covering the whole 400 × 300 frame as top, left, bottom, right.
    EXPECT_EQ(decodedof(d, {"clip"}), std::vector<std::string>{"clip 0 0 300 400"});
    EXPECT_EQ(AppState.outputDevice, 0);
}

TEST_F(PictWriters, ScreenCopyEqualsTheWindowBitmapWithItsMarkers)
{
    diatomic();
    // The marker is drawn into the bitmap after the plot, so an equal picture shows that the
    // screen copy takes the bitmap as it stands and does not redraw the plot.
    wxBitmap bitmap(dcdrawing(301, 203));
    {
        wxMemoryDC dc(bitmap); // a pick marker over the plot
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawRectangle(80, 140, 17, 11);
    }
    const std::string path = dir.file("screen.pict");
    ASSERT_TRUE(savescreenpictto(path, &bitmap));
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
    EXPECT_EQ(d.lines[1], "frame 0 0 203 301");
    // One 32-bit pixel block covering the full frame.
    EXPECT_EQ(decodedof(d, {"bits"}), std::vector<std::string>{"bits 32 0 0 203 301"});
    EXPECT_EQ(differentpixels(d.canvas, bitmap.ConvertToImage()), 0);
}

TEST_F(PictWriters, LargePictureKeepsTheLowSixteenBitsOfItsSize)
{
    // Random pixels give 360000 bytes of raw data that runs cannot shrink much, so the file passes
    // 65536 bytes and the size field must wrap; the seed keeps the test repeatable.
    wxImage noise(400, 300, false);
    std::mt19937 random(57);
    for (int i = 0; i < 400 * 300 * 3; ++i)
        noise.GetData()[i] = static_cast<unsigned char>(random());
    wxBitmap bitmap(noise);
    const std::string path = dir.file("noise.pict");
    ASSERT_TRUE(savescreenpictto(path, &bitmap));
    const std::string bytes = readfile(path);
    ASSERT_GT(bytes.size(), 512u + 65536u);
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
    EXPECT_EQ(d.lines[0], "picsize " + std::to_string((bytes.size() - 512) & 0xFFFF) + " " +
                              std::to_string((bytes.size() - 512) & 0xFFFF));
    EXPECT_EQ(differentpixels(d.canvas, noise), 0);
}

TEST_F(PictWriters, FileIsAskedForAndWritten)
{
    diatomic();
    const std::string path = dir.file("asked.pict");
    // The dialog helper answers the chooser with path and OK, after checking its title and the
    // proposed file name.
    wxTEST_DIALOG(writemetafile(0, 0, 300, 200),
                  ExpectFileDialog(path, wxID_OK, [&](wxFileDialog& f) {
                      EXPECT_EQ(f.GetMessage(), "Write a PICT File");
                      EXPECT_EQ(f.GetFilename(), "untitled.pict");
                  }));
    const DecodedPict d = decodepict(path);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.lines[1], "frame 0 0 200 300");
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PictWriters, CancelledChooserWritesNothing)
{
    diatomic();
    const std::string old = dir.write("kept.pict", "old");
    // Cancelling yields a notice and then an error, and the existing file keeps its contents.
    wxTEST_DIALOG(writemetafile(0, 0, 300, 200), ExpectFileDialog(old, wxID_CANCEL));
    ASSERT_EQ(messages.log.size(), 2u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Failed to open file");
    EXPECT_EQ(messages.log[0].caption, "Message");
    EXPECT_EQ(messages.log[1].text, "Metafile open failed");
    EXPECT_EQ(messages.log[1].caption, "Error");
    EXPECT_EQ(readfile(old), "old");
}

TEST_F(PictWriters, FailedWriteIsReportedAndLeavesNoFile)
{
    diatomic();
    // The missing folder makes the open fail; readfile of a missing path is expected to give "".
    const std::string path = dir.file("missing/folder.pict");
    EXPECT_FALSE(writemetafileto(0, path, 300, 200));
    EXPECT_TRUE(messages.Saw("WritePict failed")) << messages.Texts();
    EXPECT_EQ(readfile(path), "");
}

TEST_F(PictWriters, EmptyOrHugeFrameIsRefusedAndTheOldFileStays)
{
    diatomic();
    const std::string old = dir.write("old.pict", "old");
    // A zero width and a 40000-unit width are both refused without touching the existing file,
    // each with one message.
    for (double width : {0.0, 40000.0}) {
        SCOPED_TRACE(width);
        EXPECT_FALSE(writemetafileto(0, old, width, 200));
        EXPECT_EQ(readfile(old), "old");
    }
    EXPECT_EQ(messages.log.size(), 2u);
}

TEST_F(PictWriters, ClipboardTakesAnImageOfTheFrameWithoutAFileName)
{
    diatomic();
    // The second argument sends the picture to the clipboard; the image there has the frame's 300
    // × 200 size.
    writemetafile(0, 1, 300, 200); // a file dialog here would fail the test
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "The drawing is now in the Clipboard");
    EXPECT_EQ(clipboardimage().GetSize(), wxSize(300, 200));
}

// What a pixel becomes at a depth: 32 bits keep it, 16 keep five bits of each component (read
// back as v << 3 | v >> 2), 1 bit is black below half intensity, else white.
std::array<int, 3> atdepth(const unsigned char* p, int depth)
{
    if (depth == 32)
        return {p[0], p[1], p[2]};
    if (depth == 16) {
        // Example: 200 >> 3 = 25, and 25 << 3 | 25 >> 2 = 200 | 6 = 206.
        auto five = [](int c) { return ((c >> 3) << 3) | ((c >> 3) >> 2); };
        return {five(p[0]), five(p[1]), five(p[2])};
    }
    // Example: the run colour (90, 130, 170) sums to 390, which is not below 384, so it turns
    // white.
    const int v = p[0] + p[1] + p[2] < 3 * 128 ? 0 : 255;
    return {v, v, v};
}

// Rows of every kind the format has: unpacked (narrow), byte counts, word counts (over 250
// bytes a row), runs and literals, placed below the top of the frame.
TEST_F(PictWriters, BitmapOpcodesDecodeToTheirPixels)
{
    std::mt19937 random(12);
    for (int width : {1, 3, 5, 70, 300}) {
        for (int depth : {1, 16, 32}) {
            SCOPED_TRACE(testing::Message() << width << " pixels at " << depth << " bits");
            const int rows = 6;
            wxImage image(width, rows, false);
            unsigned char* rgb = image.GetData();
            for (int i = 0; i < width * rows; ++i) {
                // The pixel index alternates seven-pixel stretches of the fixed colour 90, 130,
                // 170 with seven of noise, so packed rows hold both runs and literals, and
                // stretches cross row ends.
                const bool run = (i / 7) % 2 == 0; // stretches of one colour between noise
                for (int k = 0; k < 3; ++k)
                    rgb[3 * i + k] = static_cast<unsigned char>(run ? 40 * k + 90 : random());
            }
            // The frame is two rows taller than the image, and the pixels go into rows 2 to rows +
            // 2, so the decoder must honour the block's top and not assume row 0.
            PictEncoder encoder(PortRect{0, 0, rows + 2, width}, 72);
            encoder.Pixels(PictPixels{width, rows, rgb}, depth, PortRect{2, 0, rows + 2, width});
            PictPicture picture;
            picture.bytes = encoder.Finish();
            const std::string path = dir.file("bits.pict");
            ASSERT_EQ(savepict(picture, path, 0), 0);
            const DecodedPict d = decodepict(path);
            ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
            ASSERT_TRUE(d.canvas.IsOk());
            long wrong = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < width; ++x) {
                    const auto want = atdepth(rgb + 3 * (y * width + x), depth);
                    // Decoded rows are read two lower to match the placement offset.
                    wrong += want != std::array<int, 3>{d.canvas.GetRed(x, y + 2),
                                                        d.canvas.GetGreen(x, y + 2),
                                                        d.canvas.GetBlue(x, y + 2)};
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(d.canvas.GetRed(0, 0), 255); // above the pixels: untouched
        }
    }
}

// A bitmap picture drawn in bands of 50 rows (the budget reckoned at 32 bits) over 201 rows:
// four full bands and a last one of one row. Its pixels are those of the PNG of the frame
// drawn in one band, 24-bit for colour and 1-bit for black and white.
TEST_F(PictWriters, BitmapPictureEqualsThePngOfTheSameFrame)
{
    diatomic();
    AppState.rasterDotsPerUnit = 72;
    const struct {
        const char* name;
        int monochrome, pictBits, pngDepth;
    } cases[] = {{"colour", 0, 32, 24}, {"black and white", 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.outputMonochrome = c.monochrome;
        // A large budget lets the PNG draw the frame in one band to serve as the reference.
        AppState.maxMemoryKB = 100000;
        const std::string png = dir.file("frame.png");
        ASSERT_TRUE(writepngfileto(png, 0, 300, 201, c.pngDepth)) << messages.Texts();
        wxImage expected;
        ASSERT_TRUE(expected.LoadFile(png, wxBITMAP_TYPE_PNG));
        // At 32 bits a 300-pixel row takes 1200 bytes, so 60416 bytes hold 50 rows. The 201 rows
        // then split into four bands of 50 and a last band of one, rows 200 to 201.
        AppState.maxMemoryKB = 59; // 60416 bytes: 50 rows of 300 pixels at 32 bits
        const std::string pict = dir.file("bitmap.pict");
        // A depth of 32 is asked for in both cases; in black and white the blocks come out at 1
        // bit.
        ASSERT_TRUE(writebitmappictto(0, pict, 300, 201, 32)) << messages.Texts();
        const DecodedPict d = decodepict(pict);
        ASSERT_EQ(d.status, 0) << (d.lines.empty() ? "" : d.lines.back());
        EXPECT_EQ(d.lines[1], "frame 0 0 201 300");
        const std::vector<std::string> bands = decodedof(d, {"bits"});
        ASSERT_EQ(bands.size(), 5u);
        EXPECT_EQ(bands.front(), "bits " + std::to_string(c.pictBits) + " 0 0 50 300");
        EXPECT_EQ(bands.back(), "bits " + std::to_string(c.pictBits) + " 200 0 201 300");
        EXPECT_EQ(decodedof(d, {"clip"}).back(), "clip 200 0 201 300");
        EXPECT_EQ(differentpixels(d.canvas, expected), 0);
        // In either case bitmapDepth reads 24 afterwards, and the output device is back at 0.
        EXPECT_EQ(AppState.bitmapDepth, 24);
        EXPECT_EQ(AppState.outputDevice, 0);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PictWriters, BitmapToTheClipboardHoldsTheWholeFrame)
{
    diatomic();
    AppState.maxMemoryKB = 59;
    // The same 59 KB budget forces bands here too, yet the clipboard gets one image of the whole
    // frame.
    writebitmappict(0, 1, 1, 300, 201, 32);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "The drawing is now in the Clipboard");
    const wxImage image = clipboardimage();
    ASSERT_EQ(image.GetSize(), wxSize(300, 201));
    // The last row, of the one-row band, holds the plot's grey background.
    EXPECT_EQ(image.GetRed(10, 200), 180);
}

TEST_F(PictWriters, ScreenCopyBeforeTheFirstDrawingSaysSo)
{
    // A null bitmap stands for a window not yet drawn, and it produces a single message instead of
    // a file.
    savescreenpict(0, nullptr);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("nothing to save"), std::string::npos);
}

} // namespace

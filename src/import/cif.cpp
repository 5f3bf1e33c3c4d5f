// The CIF and mmCIF reader. A tolerant line reader: the file is read twice, once to name its
// data blocks and once for the chosen block. Between loops every line is one tag with its
// value; a loop's rows are cut into values that may run over several lines or share one.
// Tags are compared whole, without regard to case. Lines of a text field (between lines that
// begin with ";") are never taken for tags, loops or block starts; in a loop row the field is
// one value.
#include "import/cif.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/pdb.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kCifCode = 3;
constexpr int kLineBytes = 4096;     // a longer line goes on as the next line
constexpr size_t kReadBytes = 65536; // bytes read from the file at a time
constexpr int kTextChars = 39;       // symbols of the header

// What a tag does, between loops or as a loop column.
enum class Act {
    None,
    Length,  // index 0..2, scale
    Angle,   // index 0..2
    Setting, // crystal system word
    SymOp,   // operator text
    Hall,
    HM,
    Number,     // space-group number
    Matrix,     // index = 3 * column + row
    Vector,     // index 0..2
    Label,      // atom label and type text
    TypeSymbol, // type text
    Fract,      // index 0..2
    Cartn,      // index 0..2
    Disorder,
    AnisoLabel,
    AnisoU,    // index 0..5
    AnisoBeta, // index 0..5
    Group,     // ATOM or HETATM
    Residue,
    Chain,
    AuthSeq,
    LabelSeq,
    Serial,
    Face, // index 0..3: h, k, l, distance
    Known // read, no effect
};

struct TagRow {
    const char* tag;
    Act act;
    int index;
    double scale;
};

// Tags of single lines, tried in this order.
const TagRow kLineTags[] = {
    {"_cell_length_a", Act::Length, 0, 1.0},
    {"_cell.length_a", Act::Length, 0, 1.0},
    {"_cell_length_b", Act::Length, 1, 1.0},
    {"_cell.length_b", Act::Length, 1, 1.0},
    {"_cell_length_c", Act::Length, 2, 1.0},
    {"_cell.length_c", Act::Length, 2, 1.0},
    {"_cell_length_a_nm", Act::Length, 0, 10.0},
    {"_cell_length_b_nm", Act::Length, 1, 10.0},
    {"_cell_length_c_nm", Act::Length, 2, 10.0},
    {"_cell_length_a_pm", Act::Length, 0, 0.01},
    {"_cell_length_b_pm", Act::Length, 1, 0.01},
    {"_cell_length_c_pm", Act::Length, 2, 0.01},
    {"_cell_angle_alpha", Act::Angle, 0, 1.0},
    {"_cell.angle_alpha", Act::Angle, 0, 1.0},
    {"_cell_angle_beta", Act::Angle, 1, 1.0},
    {"_cell.angle_beta", Act::Angle, 1, 1.0},
    {"_cell_angle_gamma", Act::Angle, 2, 1.0},
    {"_cell.angle_gamma", Act::Angle, 2, 1.0},
    {"_symmetry_cell_setting", Act::Setting, 0, 1.0},
    {"_symmetry.cell_setting", Act::Setting, 0, 1.0},
    {"_space_group_crystal_system", Act::Setting, 0, 1.0},
    {"_space_group.crystal_system", Act::Setting, 0, 1.0},
    {"_symmetry_equiv_pos_as_xyz", Act::SymOp, 0, 1.0},
    {"_symmetry_equiv.pos_as_xyz", Act::SymOp, 0, 1.0},
    {"_space_group_symop_operation_xyz", Act::SymOp, 0, 1.0},
    {"_space_group_symop.operation_xyz", Act::SymOp, 0, 1.0},
    {"_symmetry_space_group_name_Hall", Act::Hall, 0, 1.0},
    {"_symmetry.space_group_name_Hall", Act::Hall, 0, 1.0},
    {"_space_group_name_Hall", Act::Hall, 0, 1.0},
    {"_space_group.name_Hall", Act::Hall, 0, 1.0},
    {"_symmetry_space_group_name_H-M", Act::HM, 0, 1.0},
    {"_symmetry.space_group_name_H-M", Act::HM, 0, 1.0},
    {"_space_group_name_H-M_alt", Act::HM, 0, 1.0},
    {"_space_group.name_H-M_alt", Act::HM, 0, 1.0},
    {"_symmetry_Int_tables_number", Act::Number, 0, 1.0},
    {"_symmetry.Int_tables_number", Act::Number, 0, 1.0},
    {"_space_group_IT_number", Act::Number, 0, 1.0},
    {"_space_group.IT_number", Act::Number, 0, 1.0},
    {"_atom_sites.fract_transf_matrix[1][1]", Act::Matrix, 0, 1.0},
    {"_atom_sites.fract_transf_matrix[1][2]", Act::Matrix, 3, 1.0},
    {"_atom_sites.fract_transf_matrix[1][3]", Act::Matrix, 6, 1.0},
    {"_atom_sites.fract_transf_matrix[2][1]", Act::Matrix, 1, 1.0},
    {"_atom_sites.fract_transf_matrix[2][2]", Act::Matrix, 4, 1.0},
    {"_atom_sites.fract_transf_matrix[2][3]", Act::Matrix, 7, 1.0},
    {"_atom_sites.fract_transf_matrix[3][1]", Act::Matrix, 2, 1.0},
    {"_atom_sites.fract_transf_matrix[3][2]", Act::Matrix, 5, 1.0},
    {"_atom_sites.fract_transf_matrix[3][3]", Act::Matrix, 8, 1.0},
    {"_atom_sites.fract_transf_vector[1]", Act::Vector, 0, 1.0},
    {"_atom_sites.fract_transf_vector[2]", Act::Vector, 1, 1.0},
    {"_atom_sites.fract_transf_vector[3]", Act::Vector, 2, 1.0},
};

// Tags of loop columns, applied to a row in this order (a label before the type symbol that
// may replace it as type text). The dotted forms of the newer dictionaries (DDL2, CIF2) stand
// beside the names they replace.
const TagRow kLoopTags[] = {
    {"_atom_site_label", Act::Label, 0, 1.0},
    {"_atom_site.label", Act::Label, 0, 1.0},
    {"_atom_site_type_symbol", Act::TypeSymbol, 0, 1.0},
    {"_atom_site_fract_x", Act::Fract, 0, 1.0},
    {"_atom_site.fract_x", Act::Fract, 0, 1.0},
    {"_atom_site_fract_y", Act::Fract, 1, 1.0},
    {"_atom_site.fract_y", Act::Fract, 1, 1.0},
    {"_atom_site_fract_z", Act::Fract, 2, 1.0},
    {"_atom_site.fract_z", Act::Fract, 2, 1.0},
    {"_atom_site_u_iso_or_equiv", Act::Known, 0, 1.0},
    {"_atom_site.u_iso_or_equiv", Act::Known, 0, 1.0},
    {"_atom_site_b_iso_or_equiv", Act::Known, 0, 1.0},
    {"_atom_site.b_iso_or_equiv", Act::Known, 0, 1.0},
    {"_atom_site_wyckoff_symbol", Act::Known, 0, 1.0},
    {"_atom_site.wyckoff_symbol", Act::Known, 0, 1.0},
    {"_atom_site_occupancy", Act::Known, 0, 1.0},
    {"_atom_site.occupancy", Act::Known, 0, 1.0},
    {"_atom_site_disorder_group", Act::Disorder, 0, 1.0},
    {"_atom_site.disorder_group", Act::Disorder, 0, 1.0},
    {"_atom_site_aniso_label", Act::AnisoLabel, 0, 1.0},
    {"_atom_site_aniso.label", Act::AnisoLabel, 0, 1.0},
    {"_atom_site_aniso_u_11", Act::AnisoU, 0, 1.0},
    {"_atom_site_aniso.u_11", Act::AnisoU, 0, 1.0},
    {"_atom_site_aniso_u_22", Act::AnisoU, 1, 1.0},
    {"_atom_site_aniso.u_22", Act::AnisoU, 1, 1.0},
    {"_atom_site_aniso_u_33", Act::AnisoU, 2, 1.0},
    {"_atom_site_aniso.u_33", Act::AnisoU, 2, 1.0},
    {"_atom_site_aniso_u_12", Act::AnisoU, 3, 1.0},
    {"_atom_site_aniso.u_12", Act::AnisoU, 3, 1.0},
    {"_atom_site_aniso_u_13", Act::AnisoU, 4, 1.0},
    {"_atom_site_aniso.u_13", Act::AnisoU, 4, 1.0},
    {"_atom_site_aniso_u_23", Act::AnisoU, 5, 1.0},
    {"_atom_site_aniso.u_23", Act::AnisoU, 5, 1.0},
    {"_xact_atom_site_aniso_label", Act::AnisoLabel, 0, 1.0},
    {"_xact_atom_site_aniso_beta_11", Act::AnisoBeta, 0, 1.0},
    {"_xact_atom_site_aniso_beta_22", Act::AnisoBeta, 1, 1.0},
    {"_xact_atom_site_aniso_beta_33", Act::AnisoBeta, 2, 1.0},
    {"_xact_atom_site_aniso_beta_12", Act::AnisoBeta, 3, 1.0},
    {"_xact_atom_site_aniso_beta_13", Act::AnisoBeta, 4, 1.0},
    {"_xact_atom_site_aniso_beta_23", Act::AnisoBeta, 5, 1.0},
    {"_atom_site.label_atom_id", Act::Label, 0, 1.0},
    {"_atom_site.type_symbol", Act::TypeSymbol, 0, 1.0},
    {"_atom_site.cartn_x", Act::Cartn, 0, 1.0},
    {"_atom_site.cartn_y", Act::Cartn, 1, 1.0},
    {"_atom_site.cartn_z", Act::Cartn, 2, 1.0},
    {"_atom_site.group_pdb", Act::Group, 0, 1.0},
    {"_atom_site.label_comp_id", Act::Residue, 0, 1.0},
    {"_atom_site.label_asym_id", Act::Chain, 0, 1.0},
    {"_atom_site.auth_seq_id", Act::AuthSeq, 0, 1.0},
    {"_atom_site.label_seq_id", Act::LabelSeq, 0, 1.0},
    {"_atom_site.id", Act::Serial, 0, 1.0},
    {"_symmetry_equiv_pos_as_xyz", Act::SymOp, 0, 1.0},
    {"_symmetry_equiv.pos_as_xyz", Act::SymOp, 0, 1.0},
    {"_atom_sites.fract_transf_matrix[1][1]", Act::Matrix, 0, 1.0},
    {"_atom_sites.fract_transf_matrix[1][2]", Act::Matrix, 3, 1.0},
    {"_atom_sites.fract_transf_matrix[1][3]", Act::Matrix, 6, 1.0},
    {"_atom_sites.fract_transf_matrix[2][1]", Act::Matrix, 1, 1.0},
    {"_atom_sites.fract_transf_matrix[2][2]", Act::Matrix, 4, 1.0},
    {"_atom_sites.fract_transf_matrix[2][3]", Act::Matrix, 7, 1.0},
    {"_atom_sites.fract_transf_matrix[3][1]", Act::Matrix, 2, 1.0},
    {"_atom_sites.fract_transf_matrix[3][2]", Act::Matrix, 5, 1.0},
    {"_atom_sites.fract_transf_matrix[3][3]", Act::Matrix, 8, 1.0},
    {"_atom_sites.fract_transf_vector[1]", Act::Vector, 0, 1.0},
    {"_atom_sites.fract_transf_vector[2]", Act::Vector, 1, 1.0},
    {"_atom_sites.fract_transf_vector[3]", Act::Vector, 2, 1.0},
    {"_exptl_crystal_face_index_h", Act::Face, 0, 1.0},
    {"_exptl_crystal_face_index_k", Act::Face, 1, 1.0},
    {"_exptl_crystal_face_index_l", Act::Face, 2, 1.0},
    {"_exptl_crystal_face_perp_dist", Act::Face, 3, 1.0},
    {"_space_group_symop_operation_xyz", Act::SymOp, 0, 1.0},
    {"_space_group_symop.operation_xyz", Act::SymOp, 0, 1.0},
};
constexpr int kLoopTagCount = static_cast<int>(sizeof kLoopTags / sizeof kLoopTags[0]);

bool separator(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' || u > 127;
}

bool isquotechar(char c)
{
    return c == '\'' || c == '"';
}

bool startswithnocase(std::string_view line, const char* word)
{
    const size_t n = std::strlen(word);
    return line.size() >= n && nocasencmp(line.data(), word, static_cast<int>(n)) == 0;
}

// Removes leading and trailing white space; true when what is left has content (is not empty
// and is not a comment).
bool linehascontent(std::string& line)
{
    size_t b = 0;
    while (b < line.size() && separator(line[b]) && static_cast<unsigned char>(line[b]) <= 127)
        ++b;
    size_t e = line.size();
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ')
        --e;
    line.erase(e);
    line.erase(0, b);
    if (line.empty() || line[0] == '#')
        return false;
    for (char c : line)
        if (!separator(c))
            return true;
    return false;
}

// The anisotropic and residue records of a row (read, not kept by the data set).
struct AnisoRecord {
    char label[8] = {};
    double value[6] = {};
};
struct ResidueRecord {
    char name[4] = {};
    int sequence = 0;
    int kind = 1; // 1 ATOM, 2 HETATM
    int serial = 0;
    char chain = ' ';
};

// Most numbers of a file are plain decimals ("-0.12345", "20.0(1)"): an optional sign, at
// most 15 digits with an optional point, then the end or "(". Such a number is its digits as
// an exact integer divided by an exact power of ten, which rounds exactly as strtod does.
// False for anything else (exponents, spaces, longer digit strings), which strtod reads.
bool plaindecimal(const char* text, double& value)
{
    static const double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (*p - '0');
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || (*p != '\0' && *p != '(') || p - text > 60)
        return false;
    const double v = static_cast<double>(digits) / kTens[decimals];
    value = negative ? -v : v;
    return true;
}

class CifReader {
public:
    bool Read();

private:
    ImportHeader h_;
    bool lengthGiven_[3] = {}, angleGiven_[3] = {};
    bool cartesian_ = false, mmcif_ = false, csdFile_ = false;
    double face_[4] = {0, 0, 0, 1.0};
    int lineNo_ = 0;
    bool atEnd_ = false;
    bool stop_ = false; // "data_" or "#END": the block has ended
    std::string pending_;
    bool hasPending_ = false;
    // The loop being read.
    int column_[kLoopTagCount] = {};
    int headers_ = 0, matched_ = 0;
    bool moleculeSet_ = false;
    // The values of the row being read: the first rowSize_ places of row_ hold where each
    // value begins in rowText_ and its length; each value there ends with a zero byte.
    std::vector<std::pair<size_t, size_t>> row_;
    size_t rowSize_ = 0;
    std::string rowText_;
    std::vector<int> active_; // the loop tags that have a column, in table order
    std::string scratch_; // a value rebuilt from quotes
    int rowLine_ = 0;

    // The file is read through this buffer: bytes pos_..size_ - 1 are unread.
    std::vector<char> buffer_ = std::vector<char>(kReadBytes);
    size_t pos_ = 0, size_ = 0;

    bool Available();
    void Rewind();
    bool RawLine(std::string& line);
    bool NextLine(std::string& line, bool& textField);
    std::string TextField(const std::string& first);
    bool NextBlockLine(std::string& line);
    int CountBlocks();
    bool SkipTo(int block);
    void ReadBlock();
    void TagLine(const std::string& line);
    void Apply(const TagRow& row, const char* value, size_t length);
    void ReadLoop();
    void Split(const std::string& line);
    void Take(const char* value, size_t length);
    void Row();
    void Finish();
};

// Makes unread bytes of the file available in the buffer; false at the end of the file.
bool CifReader::Available()
{
    if (pos_ < size_)
        return true;
    pos_ = 0;
    size_ = std::fread(buffer_.data(), 1, buffer_.size(), importStream);
    return size_ > 0;
}

// Back to the start of the file, with nothing buffered and no line read.
void CifReader::Rewind()
{
    std::rewind(importStream);
    pos_ = size_ = 0;
    atEnd_ = false;
    lineNo_ = 0;
}

// One line without its line end (CR, LF, CR LF or LF CR). A line longer than kLineBytes goes
// on as the next line. False at the end of the file.
bool CifReader::RawLine(std::string& line)
{
    if (hasPending_) {
        hasPending_ = false;
        line = pending_;
        return true;
    }
    line.clear();
    if (atEnd_)
        return false;
    if (!Available()) {
        atEnd_ = true;
        return false;
    }
    ++lineNo_;
    char end = '\0'; // the line end met, if any
    while (Available()) {
        const char* from = buffer_.data() + pos_;
        const size_t room = static_cast<size_t>(kLineBytes) - line.size();
        const size_t n = std::min(size_ - pos_, room);
        size_t i = 0;
        while (i < n && from[i] != '\n' && from[i] != '\r')
            ++i;
        line.append(from, i);
        pos_ += i;
        if (i < n) {
            end = from[i];
            ++pos_;
            break;
        }
        if (line.size() >= static_cast<size_t>(kLineBytes))
            return true;
    }
    if (end != '\0') {
        const char other = end == '\r' ? '\n' : '\r';
        if (Available() && buffer_[pos_] == other)
            ++pos_;
    }
    return true;
}

// The next line with content, trimmed. A line that begins with ";" starts a text field, which
// is read up to its closing line and comes back whole, with textField set.
bool CifReader::NextLine(std::string& line, bool& textField)
{
    textField = false;
    while (RawLine(line)) {
        if (!line.empty() && line[0] == ';') {
            line = TextField(line);
            textField = true;
            return true;
        }
        if (linehascontent(line))
            return true;
    }
    return false;
}

// The text of a field whose first line is first: up to the line that begins with ";".
std::string CifReader::TextField(const std::string& first)
{
    std::string text = first.substr(1);
    std::string line;
    while (RawLine(line)) {
        if (!line.empty() && line[0] == ';')
            break;
        if (text.size() < 256)
            text += "\n" + line.substr(0, 256);
    }
    return text;
}

// The next "data_" line outside text fields, trimmed. Only such lines matter before the
// chosen block, so other lines are neither trimmed nor gathered into fields.
bool CifReader::NextBlockLine(std::string& line)
{
    while (RawLine(line)) {
        if (!line.empty() && line[0] == ';') {
            while (RawLine(line))
                if (!line.empty() && line[0] == ';')
                    break;
            continue;
        }
        size_t b = 0;
        while (b < line.size() && static_cast<unsigned char>(line[b]) <= ' ')
            ++b;
        if (line.size() - b >= 5 && nocasencmp(line.c_str() + b, "data_", 5) == 0) {
            linehascontent(line);
            return true;
        }
    }
    return false;
}

// Names the data blocks in file order; returns how many were stored.
int CifReader::CountBlocks()
{
    int blocks = 0;
    std::string line;
    while (NextBlockLine(line)) {
        std::string name = line.substr(5);
        const size_t end = name.find_first_of(" \t");
        if (end != std::string::npos)
            name.resize(end);
        if (!adddatasetname(name.c_str(), blocks + 1))
            break;
        ++blocks;
    }
    return blocks;
}

// Reads up to and with the "data_" line of the block (1-based, in file order).
bool CifReader::SkipTo(int block)
{
    std::string line;
    int seen = 0;
    while (NextBlockLine(line))
        if (++seen == block)
            return true;
    return false;
}

void CifReader::ReadBlock()
{
    std::string line;
    bool field = false;
    while (!stop_ && NextLine(line, field)) {
        if (field)
            continue; // a text field between tags belongs to no tag this reader reads
        if (startswithnocase(line, "data_") || startswithnocase(line, "#END"))
            return;
        if (startswithnocase(line, "loop_")) {
            ReadLoop();
            continue;
        }
        TagLine(line);
    }
}

// A tag and its value on one line.
void CifReader::TagLine(const std::string& line)
{
    size_t cut = line.find_first_of(" \t");
    const std::string tag = line.substr(0, cut);
    std::string value;
    if (cut != std::string::npos) {
        const std::string rest = line.substr(cut + 1);
        // The first quote character that occurs again later opens a quoted value, which ends
        // at the last occurrence of the same character.
        bool quoted = false;
        for (size_t i = 0; i < rest.size() && !quoted; ++i) {
            if (!isquotechar(rest[i]))
                continue;
            const size_t last = rest.rfind(rest[i]);
            if (last > i) {
                value = rest.substr(i + 1, last - i - 1);
                quoted = true;
            }
        }
        if (!quoted) {
            value = rest;
            // A "#" that begins a word starts a comment.
            for (size_t i = 0; i < value.size(); ++i)
                if (value[i] == '#' && (i == 0 || separator(value[i - 1]))) {
                    value.resize(i);
                    break;
                }
        }
        linehascontent(value);
    }
    for (const TagRow& row : kLineTags)
        if (nocasecmp(tag.c_str(), row.tag) == 0) {
            Apply(row, value.c_str(), value.size());
            return;
        }
}

// The effect of a value on the header (tags of lines and of loops alike). The value has
// length bytes and a zero byte after them.
void CifReader::Apply(const TagRow& row, const char* value, size_t length)
{
    double number = 0;
    bool isNumber = false;
    if (row.act == Act::Length || row.act == Act::Angle || row.act == Act::Matrix ||
        row.act == Act::Vector)
        isNumber = cifnumber(value, number);
    switch (row.act) {
    case Act::Length:
        h_.cell[row.index] = isNumber ? number * row.scale : 0.0;
        lengthGiven_[row.index] = isNumber;
        h_.cellLine = lineNo_;
        break;
    case Act::Angle:
        if (isNumber) {
            h_.cell[3 + row.index] = number;
            angleGiven_[row.index] = true;
            h_.cellLine = lineNo_;
        }
        break;
    case Act::Setting: {
        static const char* const kWords[] = {"triclinic", "monoclinic",   "orthorhombic",
                                             "trigonal",  "rhombohedral", "tetragonal",
                                             "hexagonal", "cubic"};
        static const int kSystems[] = {1, 2, 3, 4, 4, 5, 6, 7};
        for (int i = 0; i < 8; ++i)
            if (nocasecmp(value, kWords[i]) == 0)
                h_.crystalSystem = kSystems[i];
        break;
    }
    case Act::SymOp: {
        std::string op;
        for (size_t i = 0; i < length; ++i)
            if (!separator(value[i]))
                op += value[i];
        // A file may list its operators under an older and a newer tag: each is taken once.
        bool listed = false;
        for (int n = 0; n < ModelData.symOpCount && n < kSymOpSlots && !listed; ++n)
            listed = nocasecmp(ModelData.symOpText[n], op.c_str()) == 0;
        if (!op.empty() && !listed && addsymline(op.c_str(), lineNo_))
            h_.hasSymOps = 1;
        break;
    }
    case Act::Hall:
        copyimporttext(h_.spaceGroupHall, kTextChars + 1, value);
        break;
    case Act::HM: {
        // A remark in braces after the symbol names its axes ("R 3 c {rhombohedral axes}").
        std::string symbol(value, length);
        const size_t brace = symbol.find('{');
        if (brace != std::string::npos && symbol.back() == '}') {
            const std::string remark = symbol.substr(brace + 1, symbol.size() - brace - 2);
            const int setting = nocasecmp(remark.c_str(), "rhombohedral axes") == 0 ? 2
                                : nocasecmp(remark.c_str(), "hexagonal axes") == 0 ? 1
                                                                                   : 0;
            if (setting > 0) {
                h_.rhombohedralSetting = setting;
                symbol.erase(brace);
            }
        }
        // mmCIF files of the PDB name the rhombohedral groups on hexagonal axes "H 3", "H 3 2".
        symbol = pdbspacegroupname(symbol);
        storeimportedtext(h_.spaceGroupHM, kTextChars + 1, symbol.c_str(), false);
        break;
    }
    case Act::Number:
        h_.spaceGroupNo = cifinteger(value);
        break;
    case Act::Matrix:
        h_.fractMatrix[row.index] = isNumber ? number : 0.0;
        if (row.index == 0)
            h_.cartesianCoords = 1;
        break;
    case Act::Vector:
        h_.fractVector[row.index] = isNumber ? number : 0.0;
        break;
    default:
        break;
    }
}

// Header lines, then rows, up to a tag line, another loop, the end of the block or file.
void CifReader::ReadLoop()
{
    for (;;) {
        for (int& c : column_)
            c = 0;
        headers_ = matched_ = 0;
        moleculeSet_ = false;
        rowSize_ = 0;
        active_.clear();
        bool inRows = false, again = false;
        std::string line;
        bool field = false;
        while (NextLine(line, field)) {
            if (field) {
                if (inRows || matched_ > 0) {
                    inRows = true;
                    Take(line.data(), line.size());
                }
                continue;
            }
            if (startswithnocase(line, "data_") || startswithnocase(line, "#END")) {
                stop_ = true;
                break;
            }
            if (startswithnocase(line, "loop_")) {
                again = true;
                break;
            }
            if (line[0] == '_') {
                if (inRows) {
                    pending_ = line; // the loop has ended: the tag line is read next
                    hasPending_ = true;
                    break;
                }
                ++headers_;
                const size_t cut = line.find_first_of(" \t");
                std::string tag = line.substr(0, cut);
                for (int k = 0; k < kLoopTagCount; ++k)
                    if (column_[k] == 0 && nocasecmp(tag.c_str(), kLoopTags[k].tag) == 0) {
                        column_[k] = headers_;
                        ++matched_;
                        active_.insert(std::upper_bound(active_.begin(), active_.end(), k), k);
                        break;
                    }
                // Values may follow the last tag on its own line ("_publ_author_name 'A, B'"):
                // the rows begin there.
                std::string rest = cut == std::string::npos ? std::string() : line.substr(cut);
                if (!linehascontent(rest))
                    continue;
                line = rest;
            }
            if (matched_ == 0)
                return; // the rows of a loop of nothing read here: back to tag lines
            inRows = true;
            Split(line);
        }
        if (rowSize_ > 0 && matched_ > 0) {
            if (std::any_of(active_.begin(), active_.end(),
                            [](int k) { return kLoopTags[k].act == Act::Label; }))
                skipimportatom("row with fewer values than the loop has columns", rowLine_);
            rowSize_ = 0;
        }
        if (!again)
            return;
    }
}

// Cuts a row line into values: separators are white space and bytes above 127; a value that
// begins with a quote runs to the same quote followed by a separator or the line end; two
// quotes in a row stand for one; a "#" that begins a value starts a comment.
void CifReader::Split(const std::string& line)
{
    const char* text = line.data();
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        while (i < n && separator(text[i]))
            ++i;
        if (i >= n || text[i] == '#')
            return;
        if (!isquotechar(text[i])) {
            // Most values are taken as they stand; one with doubled quotes is rebuilt below.
            const size_t start = i;
            while (i < n && !separator(text[i]) &&
                   !(isquotechar(text[i]) && i + 1 < n && isquotechar(text[i + 1])))
                ++i;
            if (i >= n || separator(text[i])) {
                Take(text + start, i - start);
                continue;
            }
            i = start;
        }
        std::string& value = scratch_;
        value.clear();
        if (isquotechar(text[i])) {
            const char q = text[i++];
            while (i < n) {
                if (text[i] == q && i + 1 < n && text[i + 1] == q) {
                    value += q;
                    i += 2;
                } else if (text[i] == q && (i + 1 >= n || separator(text[i + 1]))) {
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
            }
        } else {
            while (i < n && !separator(text[i])) {
                if (isquotechar(text[i]) && i + 1 < n && isquotechar(text[i + 1])) {
                    value += text[i + 1];
                    i += 2;
                } else {
                    value += text[i++];
                }
            }
        }
        Take(value.data(), value.size());
    }
}

// One value of a row; a complete row is applied. The value texts are kept between rows so
// that their room is reused.
void CifReader::Take(const char* value, size_t length)
{
    if (rowSize_ == 0) {
        rowLine_ = lineNo_;
        rowText_.clear();
    }
    if (row_.size() <= rowSize_)
        row_.emplace_back();
    row_[rowSize_] = {rowText_.size(), length};
    rowText_.append(value, length);
    rowText_.push_back('\0');
    ++rowSize_;
    if (static_cast<int>(rowSize_) == headers_) {
        Row();
        rowSize_ = 0;
    }
}

// One complete row: its columns in the order of the loop tags, then the atom.
void CifReader::Row()
{
    ImportAtom atom{};
    AnisoRecord aniso;
    ResidueRecord residue;
    std::string label, typeText;
    bool labelSeen = false, anisoSeen = false, beta = false, faceSeen = false;
    bool skip = false;
    const char* why = nullptr;
    int coordinates = 0;
    bool badCoordinate = false;
    for (const int k : active_) {
        const TagRow& tag = kLoopTags[k];
        const std::pair<size_t, size_t>& place = row_[column_[k] - 1];
        const char* text = rowText_.c_str() + place.first; // ends with a zero byte
        const std::string_view value(text, place.second);
        double number = 0;
        bool isNumber = false;
        if (tag.act == Act::Fract || tag.act == Act::Cartn || tag.act == Act::AnisoU ||
            tag.act == Act::AnisoBeta || tag.act == Act::Face)
            isNumber = cifnumber(text, number);
        switch (tag.act) {
        case Act::Label:
            label = typeText = value;
            labelSeen = true;
            break;
        case Act::TypeSymbol:
            typeText = value;
            break;
        case Act::Fract:
        case Act::Cartn:
            (&atom.x)[tag.index] = number;
            ++coordinates;
            badCoordinate = badCoordinate || !isNumber;
            if (tag.act == Act::Cartn)
                cartesian_ = true;
            break;
        case Act::Disorder:
            if (!value.empty() && value[0] != '.' && cifinteger(text) > 1) {
                skip = true;
                why = "disorder group above 1";
            }
            break;
        case Act::AnisoLabel:
            copyimporttext(aniso.label, text);
            anisoSeen = true;
            break;
        case Act::AnisoU:
            aniso.value[tag.index] = number;
            break;
        case Act::AnisoBeta:
            aniso.value[tag.index] = number;
            beta = true;
            break;
        case Act::Group:
            if (startswithnocase(value, "HETA"))
                residue.kind = 2;
            mmcif_ = true;
            break;
        case Act::Residue:
            copyimporttext(residue.name, text);
            mmcif_ = true;
            break;
        case Act::Chain:
            residue.chain = value.empty() ? ' ' : value[0];
            mmcif_ = true;
            break;
        case Act::AuthSeq:
            residue.sequence = cifinteger(text);
            mmcif_ = true;
            break;
        case Act::LabelSeq:
            residue.sequence = cifinteger(text);
            if (residue.sequence <= 0)
                residue.kind = 2;
            mmcif_ = true;
            break;
        case Act::Serial:
            residue.serial = cifinteger(text);
            mmcif_ = true;
            break;
        case Act::Face:
            face_[tag.index] = number;
            faceSeen = faceSeen || tag.index == 3;
            break;
        default:
            Apply(tag, text, value.size());
            break;
        }
    }
    if (faceSeen)
        addcrystalface(face_[0], face_[1], face_[2], face_[3]);
    if (labelSeen && csdFile_ && !cartesian_ && !skip) {
        // CSD entries mark the second of a disordered pair with a letter after the number.
        const char last = label.empty() ? '\0' : label.back();
        if (label.empty()) {
            skip = true;
            why = "empty label";
        } else if (!(last == '?' || std::isdigit(static_cast<unsigned char>(last))) &&
                   !importasmolecule()) {
            skip = true;
            why = "CSD label with a letter suffix";
        }
    }
    if (labelSeen && !skip && coordinates < 3) {
        skip = true;
        why = "coordinate missing";
    }
    if (labelSeen && !skip && badCoordinate) {
        skip = true;
        why = "coordinate not a number";
    }
    if (skip) {
        if (labelSeen)
            skipimportatom(why, rowLine_);
        return;
    }
    if (mmcif_ && !moleculeSet_) {
        setimportmolecule();
        growinputatoms(50);
        moleculeSet_ = true;
    }
    if (labelSeen) {
        copyimporttext(atom.label, label.c_str());
        atom.presentFlag = 1;
        atom.occupancy = 1.0;
        char type[sizeof atom.typeText];
        copyimporttext(type, typeText.c_str());
        addimportatom(atom, atom.label, type);
    }
    if (anisoSeen)
        addanisotropic(&aniso, beta ? 0 : 8, 0, 0);
    if (mmcif_)
        addresidueinfo(&residue);
}

// The cell, checked, and the completion.
void CifReader::Finish()
{
    if (cartesian_) {
        h_.crystalSystem = 8;
        const double unit[6] = {1, 1, 1, 90, 90, 90};
        std::memcpy(h_.cell, unit, sizeof unit);
        h_.cellFound = 1;
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (!angleGiven_[i])
            h_.cell[3 + i] = 90.0;
    // Three lengths given make a cell; one that cannot be is refused by the completion.
    if (lengthGiven_[0] && lengthGiven_[1] && lengthGiven_[2]) {
        h_.cellFound = 1;
    } else {
        warningmessage(" Cell dimension(s) missing!");
        for (int i = 0; i < 6; ++i)
            h_.cell[i] = i < 3 ? 1.0 : 90.0;
    }
}

bool CifReader::Read()
{
    h_ = ImportHeader{};
    h_.acentric = 1;
    resetstructure(0);
    growinputatoms(20);
    const int blocks = CountBlocks();
    if (blocks == 0) {
        errormessage("No data_ line found");
        return false;
    }
    int chosen = 1;
    if (blocks > 1) {
        chosen = choosedataset();
        if (chosen < 1 || chosen > blocks)
            return false;
    }
    Rewind();
    copyimporttext(h_.title, datasetname(chosen));
    csdFile_ = std::strncmp(h_.title, "CSD_CIF_", 8) == 0;
    if (!SkipTo(chosen)) {
        errormessage("No data_ line found");
        return false;
    }
    ReadBlock();
    Finish();
    std::fclose(importStream);
    importStream = nullptr;
    finishimport(false, h_);
    return true;
}

} // namespace

bool cifnumber(const char* text, double& value)
{
    value = 0;
    if (text == nullptr)
        return false;
    if (plaindecimal(text, value))
        return true;
    char buffer[64];
    copyimporttext(buffer, text);
    char* open = std::strchr(buffer, '(');
    if (open != nullptr)
        *open = '\0';
    char* end = nullptr;
    const double v = std::strtod(buffer, &end);
    if (end == buffer || !std::isfinite(v))
        return false;
    while (*end != '\0' && separator(*end))
        ++end;
    if (*end != '\0')
        return false;
    value = v;
    return true;
}

double cifdouble(const char* text)
{
    double value = 0;
    cifnumber(text, value);
    return value;
}

int cifinteger(const char* text)
{
    double value = 0;
    if (!cifnumber(text, value) || std::fabs(value) > 2e9)
        return 0;
    return static_cast<int>(value);
}

bool readcif(bool fileOpen)
{
    setimportformat(kCifCode);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    CifReader reader;
    const bool read = reader.Read();
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
    return read;
}

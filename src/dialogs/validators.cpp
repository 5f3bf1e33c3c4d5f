// The integer and double validators: formatting into the field, the read step, the limit test
// and the refusal messages.
#include "dialogs/validators.h"

#include "platform/msgservice.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Captions of the refusal message boxes: the first for every wxIntValidator message, the second
// for every wxDblValidator one.
const char* const kIntCaption = "Error retrieving integer from input box";
const char* const kDblCaption = "Error retrieving number from input box";

// Significant digits of "%g".
constexpr int kShownDigits = 6;

// Null for a null window or for any window that is not a text control; the validators then read
// nothing and transfer nothing.
wxTextCtrl* textfield(wxWindow* window)
{
    return window ? wxDynamicCast(window, wxTextCtrl) : nullptr;
}

std::string toutf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

bool islabel(wxWindow* w)
{
    // A label must carry visible text, so a static text, radio button or check box whose label is
    // only blanks is passed over.
    return (wxDynamicCast(w, wxStaticText) || wxDynamicCast(w, wxRadioButton) ||
            wxDynamicCast(w, wxCheckBox)) &&
           !w->GetLabel().Strip(wxString::both).empty();
}

// The label the user sees for a field, without mnemonic and colon: the nearest label
// (static text, radio button or check box) on the field's row to its left, else the last
// label made before it in the same window; empty when there is none.
wxString fieldlabel(wxWindow* field)
{
    if (!field || !field->GetParent())
        return wxString();
    // The row is the field's vertical middle. With y 40 and height 24 the middle is 52, and a
    // shown label counts when its top is at most 52, its bottom at least 52 and its right edge not
    // past the field's left edge. Of those, the one furthest right, nearest the field, wins.
    const wxRect f = field->GetRect();
    const int middle = f.y + f.height / 2;
    wxWindow* found = nullptr;
    for (wxWindow* sibling : field->GetParent()->GetChildren()) {
        const wxRect r = sibling->GetRect();
        if (sibling != field && islabel(sibling) && sibling->IsShown() && r.GetRight() <= f.x &&
            r.y <= middle && middle <= r.GetBottom() && (!found || r.x > found->GetRect().x))
            found = sibling;
    }
    // Child order is creation order, so the fallback takes the label made last before the field;
    // hidden labels are taken here too.
    if (!found) {
        for (wxWindow* sibling : field->GetParent()->GetChildren()) {
            if (sibling == field)
                break;
            if (islabel(sibling))
                found = sibling;
        }
    }
    // Mnemonic markers go first, then trailing colons and blanks: "&Mass: " becomes "Mass".
    wxString label = found ? wxStripMenuCodes(found->GetLabel()).Strip(wxString::both) : "";
    while (!label.empty() && (label.Last() == ':' || label.Last() == ' '))
        label.RemoveLast();
    return label;
}

// A refusal names the field it is about.
void refuse(wxWindow* field, const std::string& text, const char* caption)
{
    const wxString label = fieldlabel(field);
    // With a label the message reads, for example, "Mass: Value of 300 is higher than limit of
    // 255"; without one the text stands alone.
    showmessage(label.empty() ? text : toutf8(label) + ": " + text, caption, MsgButtons::Ok);
}

// The refusal of a text that does not read: the field gets the focus first.
void refusetext(wxWindow* field, const wxString& text, const char* caption)
{
    if (field)
        field->SetFocus();
    refuse(field, "'" + toutf8(text) + "' is invalid", caption);
}

bool isblank(char c)
{
    // The blanks of isspace in the C locale, tested directly so that neither the locale nor a
    // negative char changes the result.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isdigit09(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string formatg(double value)
{
    // General form with precision 6 gives the digits of "%g": 298.15 stays "298.15", and 1234567
    // becomes "1.23457e+06".
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::general, kShownDigits);
    return std::string(buffer, result.ptr);
}

bool scanleadingdouble(const std::string& text, double& value)
{
    // Reads the longest number at the start of the text and ignores whatever follows: " -2.5e3kg"
    // gives -2500, and "12abc" gives 12.
    size_t i = 0;
    while (i < text.size() && isblank(text[i]))
        ++i;
    bool negative = false;
    // The sign is taken here, so that only the unsigned magnitude goes to from_chars.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t digits = 0;
    while (i < text.size() && isdigit09(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isdigit09(text[i])) {
            ++i;
            ++digits;
        }
    }
    // At least one digit is needed on either side of the point: ".", "-" and "e5" do not read.
    if (digits == 0)
        return false;
    bool negativeExponent = false;
    // An exponent counts only with a digit after its optional sign; otherwise i stays before the
    // "e", which becomes part of the ignored tail.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isdigit09(text[j])) {
            while (j < text.size() && isdigit09(text[j]))
                ++j;
            i = j;
        } else {
            negativeExponent = false; // "2e" reads as 2, like the formatted scan
        }
    }
    double magnitude = 0;
    auto result = std::from_chars(text.data() + start, text.data() + i, magnitude,
                                  std::chars_format::general);
    // An out-of-range result is judged by the exponent's sign: "1e999" is refused, while "1e-999"
    // reads as 0.
    if (result.ec == std::errc::result_out_of_range) {
        if (!negativeExponent)
            return false; // beyond the largest double
        magnitude = 0;    // below the smallest: reads as zero
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// ---------------------------------------------------------------------------
// INTEGER VALIDATOR
// ---------------------------------------------------------------------------

wxIntValidator::wxIntValidator(int32_t* variable_, bool checkLimits_, int32_t minValue_,
                               int32_t maxValue_)
    : variable(variable_), checkLimits(checkLimits_), minValue(minValue_), maxValue(maxValue_)
{
}

// The toolkit clones the validator when it is bound, and the clone keeps the same variable
// pointer, so it writes the caller's variable.
wxIntValidator::wxIntValidator(const wxIntValidator& other)
    : wxValidator(), variable(other.variable), checkLimits(other.checkLimits),
      minValue(other.minValue), maxValue(other.maxValue)
{
    // Copy repeats the fields and adds the base part and the last read value, which the
    // initialiser list leaves out.
    Copy(other);
}

wxIntValidator::~wxIntValidator() = default;

bool wxIntValidator::Copy(const wxIntValidator& other)
{
    wxValidator::Copy(other);
    variable = other.variable;
    value = other.value;
    checkLimits = other.checkLimits;
    minValue = other.minValue;
    maxValue = other.maxValue;
    return true;
}

wxObject* wxIntValidator::Clone() const
{
    return new wxIntValidator(*this);
}

// Accepts digits, points and a "-" in first place only, so "+5", " 5" and "5-" fail. An empty text
// passes here, so ReadValue tests for it first.
bool wxIntValidator::IsNumberText(const wxString& text)
{
    for (size_t i = 0; i < text.length(); ++i) {
        wxUniChar c = text[i];
        if ((c >= '0' && c <= '9') || c == '.')
            continue;
        if (c == '-' && i == 0)
            continue;
        return false;
    }
    return true;
}

bool wxIntValidator::ReadValue(wxString& text)
{
    wxTextCtrl* field = textfield(GetWindow());
    // A missing or disabled field does not read, so Validate refuses it and TransferFromWindow
    // leaves the variable unchanged.
    if (!field || !field->IsEnabled())
        return false;
    text = field->GetValue();
    // A point gets past IsNumberText but is refused here, so "2.5" never reads as an integer.
    if (text.empty() || !IsNumberText(text) || text.Find('.') != wxNOT_FOUND)
        return false;
    // What is left is an optional "-" and digits. A magnitude beyond 32 bits does not read.
    const std::string s = toutf8(text);
    int64_t wide = 0;
    // Reading into 64 bits lets the range test below refuse a value just past 32 bits:
    // "3000000000" reads but fails that test, while twenty digits already fail in from_chars as
    // out of range.
    auto result = std::from_chars(s.data(), s.data() + s.size(), wide);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(wide);
    return true;
}

bool wxIntValidator::Validate(wxWindow* parent)
{
    wxString text;
    if (!ReadValue(text)) {
        refusetext(GetWindow(), text, kIntCaption);
        return false;
    }
    // The limits count as allowed values and are tested only when checkLimits is set, with the
    // bounds given at binding.
    if (checkLimits) {
        if (value < minValue) {
            refuse(GetWindow(),
                   "Value of " + std::to_string(value) + " is lower than limit of " +
                       std::to_string(minValue),
                   kIntCaption);
            return false;
        }
        if (value > maxValue) {
            refuse(GetWindow(),
                   "Value of " + std::to_string(value) + " is higher than limit of " +
                       std::to_string(maxValue),
                   kIntCaption);
            return false;
        }
    }
    return true;
}

bool wxIntValidator::TransferToWindow()
{
    wxTextCtrl* field = textfield(GetWindow());
    if (!field || !variable)
        return false;
    // ChangeValue puts in the text without sending a text-change event, so the field's handlers do
    // not run on this transfer.
    field->ChangeValue(wxString::Format("%d", static_cast<int>(*variable)));
    return true;
}

bool wxIntValidator::TransferFromWindow()
{
    wxString text;
    // The variable changes only after a full read; the limits are left to Validate.
    if (!ReadValue(text))
        return false;
    if (variable)
        *variable = value;
    return true;
}

// ---------------------------------------------------------------------------
// DOUBLE VALIDATOR
// ---------------------------------------------------------------------------

wxDblValidator::wxDblValidator(double* variable_, bool checkLimits_, double minValue_,
                               double maxValue_)
    : variable(variable_), checkLimits(checkLimits_), minValue(minValue_), maxValue(maxValue_)
{
}

wxDblValidator::wxDblValidator(const wxDblValidator& other)
    : wxValidator(), variable(other.variable), checkLimits(other.checkLimits),
      minValue(other.minValue), maxValue(other.maxValue)
{
    Copy(other);
}

wxDblValidator::~wxDblValidator() = default;

bool wxDblValidator::Copy(const wxDblValidator& other)
{
    wxValidator::Copy(other);
    variable = other.variable;
    value = other.value;
    checkLimits = other.checkLimits;
    minValue = other.minValue;
    maxValue = other.maxValue;
    return true;
}

wxObject* wxDblValidator::Clone() const
{
    return new wxDblValidator(*this);
}

bool wxDblValidator::ReadValue(wxString& text)
{
    wxTextCtrl* field = textfield(GetWindow());
    if (!field || !field->IsEnabled())
        return false;
    text = field->GetValue();
    if (text.empty())
        return false;
    double read = 0;
    // Unlike the integer read, a number at the start is enough: "2.5 K" reads as 2.5, and the rest
    // of the text is dropped.
    if (!scanleadingdouble(toutf8(text), read))
        return false;
    value = read;
    return true;
}

bool wxDblValidator::Validate(wxWindow* parent)
{
    wxString text;
    if (!ReadValue(text)) {
        refusetext(GetWindow(), text, kDblCaption);
        return false;
    }
    if (checkLimits) {
        if (value < minValue) {
            refuse(GetWindow(),
                   "Value of " + formatg(value) + " is lower than limit of " + formatg(minValue),
                   kDblCaption);
            return false;
        }
        if (value > maxValue) {
            refuse(GetWindow(),
                   "Value of " + formatg(value) + " is higher than limit of " + formatg(maxValue),
                   kDblCaption);
            return false;
        }
    }
    return true;
}

bool wxDblValidator::TransferToWindow()
{
    wxTextCtrl* field = textfield(GetWindow());
    if (!field || !variable)
        return false;
    // The field shows six significant digits, so 0.1234567 appears as 0.123457, and that rounded
    // value is what TransferFromWindow reads back.
    field->ChangeValue(wxString::FromUTF8(formatg(*variable)));
    return true;
}

bool wxDblValidator::TransferFromWindow()
{
    wxString text;
    if (!ReadValue(text))
        return false;
    if (variable)
        *variable = value;
    return true;
}

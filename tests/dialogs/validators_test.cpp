// The numeric validators on a real text field: display formats, the read rules, the limit
// tests and the exact refusal messages and captions.
#include "dialogs/validators.h"
#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <cstdio>
#include <memory>

namespace {

// The captions of the refusal messages, one for integer fields and one for decimal fields.
const char* const kIntCaption = "Error retrieving integer from input box";
const char* const kDblCaption = "Error retrieving number from input box";

// A dialog (never shown) holding one text field and one check box.
class FieldHost {
public:
    // The dialog owns the field (id 100) and the check box (id 101) as its children. The
    // destructor takes the dialog out of the unique pointer and calls Destroy, so the toolkit
    // deletes it and its children instead of a plain delete.
    FieldHost()
        : dialog_(new wxDialog(nullptr, wxID_ANY, "host")),
          field_(new wxTextCtrl(dialog_.get(), 100)), box_(new wxCheckBox(dialog_.get(), 101, "box"))
    {
    }
    ~FieldHost() { dialog_.release()->Destroy(); }
    wxDialog* dialog() { return dialog_.get(); }
    wxTextCtrl* field() { return field_; }
    wxCheckBox* box() { return box_; }

private:
    std::unique_ptr<wxDialog> dialog_;
    wxTextCtrl* field_;
    wxCheckBox* box_;
};

class Validators : public testing::Test {
protected:
    ScopedRecorder messages;
    FieldHost host;

    // SetValidator stores a copy, so the returned pointer is the field's own validator rather than
    // the temporary passed in.
    wxIntValidator* attachint(int32_t* variable, bool check, int32_t lo, int32_t hi)
    {
        host.field()->SetValidator(wxIntValidator(variable, check, lo, hi));
        return static_cast<wxIntValidator*>(host.field()->GetValidator());
    }
    wxDblValidator* attachdbl(double* variable, bool check, double lo, double hi)
    {
        host.field()->SetValidator(wxDblValidator(variable, check, lo, hi));
        return static_cast<wxDblValidator*>(host.field()->GetValidator());
    }
    // The reference formatting for decimal values. With the default precision of six, any double
    // fits well within 64 characters, for example "-1.23457e+308".
    std::string printfg(double x)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", x);
        return buffer;
    }
};

} // namespace

TEST_F(Validators, IntegerShownWithPercentD)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit in a 32-bit
    // int literal.
    for (int32_t v : {0, 7, -7, 2147483647, -2147483647 - 1}) {
        int32_t variable = v;
        auto* validator = attachint(&variable, false, 0, 0);
        EXPECT_TRUE(validator->TransferToWindow());
        EXPECT_EQ(host.field()->GetValue(), wxString::Format("%d", v));
    }
}

TEST_F(Validators, DoubleShownWithPercentG)
{
    // The C library's "%g" is the reference.
    const double values[] = {0.0,    1.0,        -2.5,      1.23456789, 123456.7, 1234567.0,
                             1e-5,   0.0001,     3.14159265, -1e10,     1e300,    6.02214076e23,
                             0.1 + 0.2, 5e-324};
    for (double v : values) {
        SCOPED_TRACE(v);
        double variable = v;
        auto* validator = attachdbl(&variable, false, 0, 0);
        EXPECT_TRUE(validator->TransferToWindow());
        EXPECT_EQ(std::string(host.field()->GetValue().utf8_str()), printfg(v));
        EXPECT_EQ(formatg(v), printfg(v));
    }
}

// Filling the field from the variable must not fire wxEVT_TEXT, or handlers listening for edits
// would react to the dialog's own set-up.
TEST_F(Validators, TransferToWindowRaisesNoTextEvent)
{
    int events = 0;
    host.field()->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++events; });
    int32_t variable = 5;
    attachint(&variable, false, 0, 0)->TransferToWindow();
    double d = 2.5;
    attachdbl(&d, false, 0, 0)->TransferToWindow();
    EXPECT_EQ(events, 0);
}

// Each case gets a fresh validator and the sentinel 99. On a refusal, Validate and
// TransferFromWindow together must produce exactly one message and leave the variable untouched.
TEST_F(Validators, IntegerReadRules)
{
    struct Case {
        const char* text;
        bool reads;
        int32_t value;
    };
    const Case cases[] = {
        {"12", true, 12},       {"-7", true, -7},        {"007", true, 7},
        {"0", true, 0},         {"-0", true, 0},         {"2147483647", true, 2147483647},
        {"1.0", false, 0},      {"+5", false, 0},        {"1e2", false, 0},
        {" 5", false, 0},       {"5 ", false, 0},        {"-", false, 0},
        {"", false, 0},         {"--5", false, 0},       {"5-", false, 0},
        {"1..2", false, 0},     {"abc", false, 0},       {"12a", false, 0},
        // Beyond 32 bits: refused as invalid rather than read as some other number.
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t variable = 99;
        auto* validator = attachint(&variable, false, 0, 0);
        host.field()->ChangeValue(c.text);
        messages.log.clear();
        EXPECT_EQ(validator->Validate(host.dialog()), c.reads);
        EXPECT_EQ(validator->TransferFromWindow(), c.reads);
        if (c.reads) {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
            EXPECT_EQ(variable, c.value);
        } else {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].text, std::string("'") + c.text + "' is invalid");
            EXPECT_EQ(messages.log[0].caption, kIntCaption);
            EXPECT_EQ(messages.log[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(variable, 99) << "a failed transfer writes nothing";
        }
    }
}

// This is only a character filter and not a parse. "", "-" and "1.2.3" pass it although the
// integer read rules refuse them, while "+1" and "1e5" fail on their characters.
TEST_F(Validators, IsNumberTextAcceptsDigitsDotsAndOneLeadingMinus)
{
    EXPECT_TRUE(wxIntValidator::IsNumberText(""));
    EXPECT_TRUE(wxIntValidator::IsNumberText("1.2.3"));
    EXPECT_TRUE(wxIntValidator::IsNumberText("-"));
    EXPECT_TRUE(wxIntValidator::IsNumberText("-0.5"));
    EXPECT_FALSE(wxIntValidator::IsNumberText("+1"));
    EXPECT_FALSE(wxIntValidator::IsNumberText("1-"));
    EXPECT_FALSE(wxIntValidator::IsNumberText("1 "));
    EXPECT_FALSE(wxIntValidator::IsNumberText("1e5"));
    EXPECT_FALSE(wxIntValidator::IsNumberText(wxString::FromUTF8("\xd9\xa3"))); // Arabic-Indic 3
}

// The leading decimal number is read and the rest ignored. "1,5" gives 1, "0x10" gives 0 and "2e+"
// gives 2. Underflow such as "1e-400" is read as 0, while overflow such as "1e999" is refused.
TEST_F(Validators, DoubleReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        bool reads;
        double value;
    };
    const Case cases[] = {
        {"3.5xyz", true, 3.5},   {"1.5abc", true, 1.5},  {"2e3", true, 2000},
        {"  -4.25", true, -4.25}, {".5", true, 0.5},      {"-.5e1", true, -5},
        {"+7", true, 7},         {"1.", true, 1},        {"2e", true, 2},
        {"2e+", true, 2},        {"1,5", true, 1},       {"0x10", true, 0},
        {"1e-400", true, 0},     {"1.7e308", true, 1.7e308},
        {"x3.5", false, 0},      {"", false, 0},         {"-", false, 0},
        {".", false, 0},         {"e5", false, 0},       {" ", false, 0},
        // Not decimal numbers, or beyond a double: refused so that no infinity or NaN
        // reaches a calculation.
        {"inf", false, 0},       {"nan", false, 0},      {"-Infinity", false, 0},
        {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double variable = 99;
        auto* validator = attachdbl(&variable, false, 0, 0);
        host.field()->ChangeValue(c.text);
        messages.log.clear();
        EXPECT_EQ(validator->Validate(host.dialog()), c.reads);
        EXPECT_EQ(validator->TransferFromWindow(), c.reads);
        if (c.reads) {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
            EXPECT_DOUBLE_EQ(variable, c.value);
        } else {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].text, std::string("'") + c.text + "' is invalid");
            EXPECT_EQ(messages.log[0].caption, kDblCaption);
            EXPECT_EQ(variable, 99);
        }
    }
}

// Both limits are accepted. For integers with limits 1 to 12, 1 and 12 pass and 0 and 13 are
// refused. The message names the entered value and the limit it crossed.
TEST_F(Validators, LimitsAreInclusiveAndNamedInTheMessages)
{
    struct Case {
        const char* text;
        const char* message; // null: accepted
    };
    const Case intCases[] = {
        {"12", nullptr},
        {"1", nullptr},
        {"13", "Value of 13 is higher than limit of 12"},
        {"0", "Value of 0 is lower than limit of 1"},
        {"-5", "Value of -5 is lower than limit of 1"},
    };
    for (const auto& c : intCases) {
        SCOPED_TRACE(c.text);
        int32_t variable = 3;
        auto* validator = attachint(&variable, true, 1, 12);
        host.field()->ChangeValue(c.text);
        messages.log.clear();
        EXPECT_EQ(validator->Validate(host.dialog()), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.message);
            EXPECT_EQ(messages.log[0].caption, kIntCaption);
        }
    }
    // Decimal values in the messages are written with "%g", so "-1e7" appears as "-1e+07" and
    // "1234567" as "1.23457e+06".
    const Case dblCases[] = {
        {"0.5", nullptr},
        {"-0.5", nullptr},
        {"0.75", "Value of 0.75 is higher than limit of 0.5"},
        {"-1e7", "Value of -1e+07 is lower than limit of -0.5"},
        {"1234567", "Value of 1.23457e+06 is higher than limit of 0.5"},
    };
    for (const auto& c : dblCases) {
        SCOPED_TRACE(c.text);
        double variable = 0;
        auto* validator = attachdbl(&variable, true, -0.5, 0.5);
        host.field()->ChangeValue(c.text);
        messages.log.clear();
        EXPECT_EQ(validator->Validate(host.dialog()), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text, c.message);
            EXPECT_EQ(messages.log[0].caption, kDblCaption);
        }
    }
}

// With the limit check off, limits given to the validator are ignored. 1e300 passes against a
// limit of 1e10 and is stored unchanged.
TEST_F(Validators, WithoutLimitCheckAnyNumberPasses)
{
    int32_t i = 0;
    auto* iv = attachint(&i, false, 1, 12);
    host.field()->ChangeValue("2147483647");
    EXPECT_TRUE(iv->Validate(host.dialog()));
    double d = 0;
    auto* dv = attachdbl(&d, false, -1e10, 1e10);
    host.field()->ChangeValue("1e300");
    EXPECT_TRUE(dv->Validate(host.dialog()));
    EXPECT_TRUE(dv->TransferFromWindow());
    EXPECT_EQ(d, 1e300);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// A disabled field is treated as empty. Validation reports "''" although the field holds "5", and
// the variable keeps 4.
TEST_F(Validators, DisabledFieldFailsWithoutReadingItsText)
{
    int32_t i = 4;
    auto* iv = attachint(&i, true, 1, 12);
    host.field()->ChangeValue("5");
    host.field()->Disable();
    EXPECT_FALSE(iv->Validate(host.dialog()));
    EXPECT_FALSE(iv->TransferFromWindow());
    EXPECT_EQ(i, 4);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "'' is invalid");
    // It is still written by the transfer into the window.
    i = 9;
    EXPECT_TRUE(iv->TransferToWindow());
    EXPECT_EQ(host.field()->GetValue(), "9");
}

// On a check box both transfers fail and each validation reports "''". The integer and decimal
// validators each use their own caption.
TEST_F(Validators, OnAControlThatIsNotATextFieldNothingIsWrittenAndValidationFails)
{
    int32_t i = 4;
    host.box()->SetValidator(wxIntValidator(&i, false, 0, 0));
    wxValidator* iv = host.box()->GetValidator();
    EXPECT_FALSE(iv->TransferToWindow());
    EXPECT_FALSE(iv->TransferFromWindow());
    EXPECT_FALSE(iv->Validate(host.dialog()));
    double d = 1;
    host.box()->SetValidator(wxDblValidator(&d, false, 0, 0));
    EXPECT_FALSE(host.box()->GetValidator()->Validate(host.dialog()));
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text, "'' is invalid");
    EXPECT_EQ(messages.log[0].caption, kIntCaption);
    EXPECT_EQ(messages.log[1].text, "'' is invalid");
    EXPECT_EQ(messages.log[1].caption, kDblCaption);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(d, 1);
}

// The clone keeps the variable's address, so the transfer writes i. It keeps the limits, so 13 is
// refused, and it keeps the last transferred value, so Value() of the copy is 11.
TEST_F(Validators, CloneKeepsVariableLimitsAndLastValue)
{
    int32_t i = 0;
    wxIntValidator original(&i, true, 1, 12);
    host.field()->SetValidator(original); // the toolkit clones
    auto* attached = static_cast<wxIntValidator*>(host.field()->GetValidator());
    ASSERT_NE(attached, &original);
    host.field()->ChangeValue("13");
    EXPECT_FALSE(attached->Validate(host.dialog()));
    host.field()->ChangeValue("11");
    EXPECT_TRUE(attached->TransferFromWindow());
    EXPECT_EQ(i, 11);
    std::unique_ptr<wxIntValidator> copy(static_cast<wxIntValidator*>(attached->Clone()));
    EXPECT_EQ(copy->Value(), 11);
}

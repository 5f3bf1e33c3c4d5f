// The program's numeric validators: one text field bound to one integer or double, with an
// optional pair of inclusive limits and the program's own refusal messages.
#pragma once

#include <wx/string.h>
#include <wx/validate.h>

#include <cstdint>
#include <string>

// Shown with "%d"; read as optional "-" and decimal digits only.
class wxIntValidator : public wxValidator {
public:
    wxIntValidator(int32_t* variable, bool checkLimits, int32_t minValue, int32_t maxValue);
    wxIntValidator(const wxIntValidator& other);
    ~wxIntValidator() override;
    wxIntValidator& operator=(const wxIntValidator&) = delete;

    bool Copy(const wxIntValidator& other);
    wxObject* Clone() const override;
    // Reads and tests the field; shows the refusal message and returns false when it fails.
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // The read step shared by Validate and TransferFromWindow: fills text with the field's
    // contents when it got that far, and value with the number on success.
    bool ReadValue(wxString& text);
    // Digits and "." only, with an optional leading "-".
    static bool IsNumberText(const wxString& text);

    int32_t Value() const { return value; }

private:
    int32_t* variable;
    int32_t value = 0;
    bool checkLimits;
    int32_t minValue;
    int32_t maxValue;
};

// Shown with "%g" (six significant digits); read as the leading decimal number of the text.
class wxDblValidator : public wxValidator {
public:
    wxDblValidator(double* variable, bool checkLimits, double minValue, double maxValue);
    wxDblValidator(const wxDblValidator& other);
    ~wxDblValidator() override;
    wxDblValidator& operator=(const wxDblValidator&) = delete;

    bool Copy(const wxDblValidator& other);
    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool ReadValue(wxString& text);

    double Value() const { return value; }

private:
    double* variable;
    double value = 0;
    bool checkLimits;
    double minValue;
    double maxValue;
};

// "%g" without the locale: six significant digits, as the fields and messages show doubles.
std::string formatg(double value);
// The leading decimal number of a text after blanks ("3.5xyz" gives 3.5); false when the text
// does not start with one. Hexadecimal, "inf" and "nan" are not numbers here, and a number too
// large for a double is refused rather than read as infinity.
bool scanleadingdouble(const std::string& text, double& value);

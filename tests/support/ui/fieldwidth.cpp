// The width check of number fields against their longest values.
#include "support/ui/fieldwidth.h"

#include <wx/textctrl.h>

void expectfieldsholdlongest(const DialogDriver& d, const std::vector<LongestValue>& fields,
                             const std::string& shot)
{
    d.Dialog()->Layout();
    for (const LongestValue& f : fields) {
        SCOPED_TRACE(testing::Message() << "field " << f.id << " holding \"" << f.text << "\"");
        auto* field = d.Control<wxTextCtrl>(f.id);
        if (field == nullptr)
            continue;
        // The toolkit's margins around an entry's text: its size for a text of no width.
        const int margins = field->GetSizeFromTextSize(0).x;
        const int text = field->GetTextExtent(f.text).x;
        EXPECT_LE(text + margins, field->GetClientSize().x)
            << "text " << text << " px + margins " << margins << " px";
    }
    for (const LongestValue& f : fields)
        d.SetText(f.id, f.text);
    d.Screenshot(shot);
}

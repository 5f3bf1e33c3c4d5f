// The data-set chooser "Data Sets in Import File": the names of the data sets a reader found
// in a multi-data-set file, numbered in file order; the user picks one.
#pragma once

#include "dialogs/validialog.h"

class wxListBox;

class Cciflst : public Validialog
{
  public:
    // The 1-based number of the chosen data set; 0 on Cancel, on OK with nothing selected
    // and when the window cannot be created.
    int32_t Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // The file label and one entry " %2d   name" per stored name; returns 1.
    int FillList();
    // A double click is OK on that entry.
    void OnListDoubleClick(wxCommandEvent& event);

    wxListBox* listBox = nullptr;
    int32_t chosenIndex = 0;

  private:
    wxDECLARE_EVENT_TABLE();
};

// Runs the chooser over the stored names (the data-set chooser hook's body).
int choosedatasetin(wxWindow* parent);

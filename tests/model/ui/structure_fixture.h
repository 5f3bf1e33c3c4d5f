// Shared set-up of the structure-input dialog tests: the Z-matrix test set-up (empty input
// atoms and Z-matrix store, program folder, recorded messages, all put back), an empty
// atom-type table, the standard control sizes, the window services of the main window in
// their slots, and a run of a dialog under a driving script.
#pragma once

#include "base/modeldata.h"
#include "dialogs/windowservices.h"
#include "mainwin/colourpicker.h"
#include "mainwin/fontservices.h"
#include "mainwin/mainframe.h"
#include "model/ui/structurehooks.h"
#include "model/zmatrix_fixture.h"
#include "support/ui/dialogdriver.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>

class StructureDialogTest : public ZmatrixTest {
protected:
    StructureDialogTest() : savedHooks_(windowServices.structureInput), savedTypes_(atomTypes)
    {
        atomTypes = nullptr;
        ModelData.atomTypeCount = ModelData.atomTypeCapacity = 0;
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.smallButtonSize = {40, 20};
        AppState.sizerBorder = 2;
        AppState.controlHeight = 20;
        windowServices.structureInput = {};
        windowServices.structureInput.pickColour = GetColor;
        windowServices.structureInput.paintSwatch = ShowColourSwatch;
        windowServices.structureInput.notAvailable = notavailable;
    }
    ~StructureDialogTest() override
    {
        std::free(atomTypes);
        atomTypes = savedTypes_;
        windowServices.structureInput = savedHooks_;
    }

    // Runs the dialog under the script; the result of Run.
    template <class Dialog>
    bool run(std::function<void(DialogDriver&)> script)
    {
        Dialog dlg;
        bool result = false;
        wxTEST_DIALOG(result = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return result;
    }
    // The same with the expectation of one dialog that the script opens.
    template <class Dialog, class Expectation>
    bool run(std::function<void(DialogDriver&)> script, const Expectation& inner)
    {
        Dialog dlg;
        bool result = false;
        wxTEST_DIALOG(result = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }),
                      inner);
        return result;
    }

    void answer(std::initializer_list<MsgAnswer> answers)
    {
        for (MsgAnswer a : answers)
            messages.answers.push_back(a);
    }

    // n input atoms labelled A1, A2, ... of type i + 1 at (i, 0, 0).
    static void makeatoms(int n)
    {
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, n));
        for (int i = 0; i < n; ++i) {
            InputAtom& a = inputAtoms[i];
            a = InputAtom{};
            std::snprintf(a.label, sizeof a.label, "A%d", (i + 1) % 1000);
            a.type = i + 1;
            a.x = i;
        }
        ModelData.inputAtomCount = n;
    }

    // n atom types of type number 10 + i, mass 2 + i, colour i/2i/3i.
    static void maketypes(int n)
    {
        ASSERT_TRUE(growrecords(atomTypes, ModelData.atomTypeCapacity, n));
        for (int i = 0; i < n; ++i) {
            AtomType& t = atomTypes[i];
            t = AtomType{};
            t.type = 10 + i;
            t.mass = 2 + i;
            t.charge = 0.5;
            t.radius = 1.25;
            t.red = i;
            t.green = 2 * i;
            t.blue = 3 * i;
            t.shade = i % 16;
        }
        ModelData.atomTypeCount = n;
    }

    static std::string atomlabels()
    {
        std::string s;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            s += std::string(inputAtoms[i].label) + "|";
        return s;
    }

private:
    StructureInputHooks savedHooks_;
    AtomType* savedTypes_;
};

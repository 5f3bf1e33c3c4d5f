// The data-file read around the data-set snapshot: the previous data set is copied before
// the block is emptied for the file, put back when the read fails and dropped when it
// succeeds. The file version and the Badger warning of the last read belong to the data set
// too; they join the snapshot table here, where the reader keeps them.
#include "app/datafile_internal.h"

#include "app/forcefield.h"
#include "base/teardown.h"

#include <cstring>

namespace datafile_detail {

namespace {

void addreaderstate()
{
    static const bool added = [] {
        SnapshotTable& t = snapshottable();
        t.blocks.push_back(snapshotblock("file version", fileVersion));
        t.blocks.push_back(snapshotblock("Badger warning", badgerWarned));
        t.blocks.push_back(snapshotblock("drawn fields of the file", drawnfields()));
        return true;
    }();
    (void)added;
}

// Registered before any test or command takes a snapshot of the data set, so that every
// snapshot carries the values the reader keeps.
[[maybe_unused]] const bool readerStateAdded = (addreaderstate(), true);

} // namespace

DrawnFields& drawnfields()
{
    static DrawnFields fields;
    return fields;
}

void rememberdrawnfields()
{
    const ModelDataBlock& m = ModelData;
    DrawnFields& d = drawnfields();
    d.known = true;
    d.atomLabelHalfHeight = m.atomFont.labelHalfHeight;
    d.specLabelHalfHeight = m.specFont.labelHalfHeight;
    d.nrvsOrientation = m.specChoices[7];
    d.nrvsSelection = m.specChoices[8];
}

bool beginread(DataSetSnapshot& snapshot)
{
    addreaderstate();
    if (!snapshot.Take())
        return false;
    freestructure();
    freefcons();
    // The reader fills the atom types from the first record on.
    ModelDataBlock& m = ModelData;
    if (atomTypes != nullptr && m.atomTypeCapacity > 0)
        std::memset(static_cast<void*>(atomTypes), 0,
                    static_cast<size_t>(m.atomTypeCapacity) * sizeof(AtomType));
    m.atomTypeCount = 0;
    return true;
}

void endread(DataSetSnapshot& snapshot)
{
    snapshot.Discard();
    freecalcarrays();
    rememberdrawnfields();
}

} // namespace datafile_detail

void forgetfiledrawnfields()
{
    datafile_detail::drawnfields() = datafile_detail::DrawnFields{};
}

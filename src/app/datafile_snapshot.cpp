// The previous data set kept aside during a data-file read. The read fills an emptied block;
// the record arrays the file carries belong meanwhile to the snapshot, so that a failed read
// can put them back untouched and a successful one can free them. The calculation arrays are
// not carried by the file and stay in the block until the read has succeeded.
#include "app/datafile_internal.h"

#include "base/appstate.h"
#include "app/forcefield.h"
#include "base/teardown.h"

#include <cstdlib>
#include <cstring>

namespace datafile_detail {

namespace {

// The global record arrays that a data-file read fills (the others are calculation arrays).
struct GlobalArrays {
    InputAtom* inputAtoms;
    AtomType* atomTypes;
    AutoBondSpec* autoBonds;
    ManBondSpec* manBonds;
    AutoAngleSpec* autoAngles;
    ManAngleSpec* manAngles;
    AutoTauSpec* autoTaus;
    ManTauSpec* manTaus;
    AutoPsiSpec* autoPsis;
    ManPsiSpec* manPsis;
    AutoInteractionSpec* autoInteractions;
    ManInteractionSpec* manInteractions;
    UbPolyhedronSpec* ubPolyhedra;
    UbBondSpec* ubBonds;
    FconEntry* fcons;

    static GlobalArrays current()
    {
        return {::inputAtoms, ::atomTypes, ::autoBonds, ::manBonds, ::autoAngles,
                ::manAngles, ::autoTaus, ::manTaus, ::autoPsis, ::manPsis,
                ::autoInteractions, ::manInteractions, ::ubPolyhedra, ::ubBonds, ::fcons};
    }
    void install() const
    {
        ::inputAtoms = inputAtoms;
        ::atomTypes = atomTypes;
        ::autoBonds = autoBonds;
        ::manBonds = manBonds;
        ::autoAngles = autoAngles;
        ::manAngles = manAngles;
        ::autoTaus = autoTaus;
        ::manTaus = manTaus;
        ::autoPsis = autoPsis;
        ::manPsis = manPsis;
        ::autoInteractions = autoInteractions;
        ::manInteractions = manInteractions;
        ::ubPolyhedra = ubPolyhedra;
        ::ubBonds = ubBonds;
        ::fcons = fcons;
    }
};

// Forgets (without freeing) every array of the block that freestructure and freefcons would
// free, so that running them afterwards only resets the counts.
void detachfilearrays()
{
    GlobalArrays none{};
    none.atomTypes = ::atomTypes;
    none.install();
    ModelDataBlock& m = ModelData;
    m.fconInfo = nullptr;
    for (SpeciesRecord& s : m.species)
        for (auto& list : s.fobs)
            list = nullptr;
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int k = 0; k < kSpecKinds; ++k) {
            m.obsSpecX[c][k] = nullptr;
            for (int j = 0; j < kSpecComponents; ++j)
                m.obsSpecY[c][k][j] = nullptr;
        }
}

// Frees the file's arrays of the block in place (the atom types included).
void freefilearrays()
{
    freestructure();
    freefcons();
    std::free(::atomTypes);
    ::atomTypes = nullptr;
}

} // namespace

struct DataSetSnapshot::Kept {
    std::unique_ptr<ModelDataBlock> model;
    NrvsParams nrvs;
    NrvsOrientation orientations[kIsoConfigs][kSpecComponents];
    MeanSquareParams meanSquare;
    std::string cartesianForceFile;
    double version;
    int badger;
    GlobalArrays arrays;
    bool pending = false; // neither restored nor discarded yet
};

DataSetSnapshot::DataSetSnapshot() = default;

DataSetSnapshot::~DataSetSnapshot()
{
    if (kept_ && kept_->pending)
        restore();
}

bool DataSetSnapshot::take()
{
    ModelDataBlock& m = ModelData;
    // The reader fills the atom types from the first record on; it gets a zeroed array of the
    // same size, the old one is kept.
    AtomType* fresh = nullptr;
    if (m.atomTypeCapacity > 0) {
        fresh = static_cast<AtomType*>(
            std::calloc(static_cast<size_t>(m.atomTypeCapacity), sizeof(AtomType)));
        if (fresh == nullptr)
            return false;
    }
    kept_ = std::make_unique<Kept>();
    kept_->model = std::make_unique<ModelDataBlock>(m);
    kept_->nrvs = nrvsParams;
    std::memcpy(kept_->orientations, nrvsOrientations, sizeof kept_->orientations);
    kept_->meanSquare = meanSquareParams;
    kept_->cartesianForceFile = AppState.cartesianForceFile;
    kept_->version = fileVersion;
    kept_->badger = badgerWarned;
    kept_->arrays = GlobalArrays::current();
    kept_->pending = true;

    ::atomTypes = fresh;
    m.atomTypeCount = 0;
    detachfilearrays();
    freestructure();
    freefcons();
    return true;
}

void DataSetSnapshot::restore()
{
    if (!kept_ || !kept_->pending)
        return;
    freefilearrays();
    ModelData = *kept_->model;
    nrvsParams = kept_->nrvs;
    std::memcpy(nrvsOrientations, kept_->orientations, sizeof kept_->orientations);
    meanSquareParams = kept_->meanSquare;
    std::snprintf(AppState.cartesianForceFile, sizeof AppState.cartesianForceFile, "%s",
                  kept_->cartesianForceFile.c_str());
    fileVersion = kept_->version;
    badgerWarned = kept_->badger;
    kept_->arrays.install();
    kept_->pending = false;
}

void DataSetSnapshot::discard()
{
    if (!kept_ || !kept_->pending)
        return;
    // The teardown routines work on the block: swap the kept arrays in, free them, swap the
    // read data set back. The calculation arrays are the same in both and freed once, last.
    auto read = std::make_unique<ModelDataBlock>(ModelData);
    const GlobalArrays readArrays = GlobalArrays::current();
    ModelData = *kept_->model;
    kept_->arrays.install();
    freefilearrays();
    ModelData = *read;
    readArrays.install();
    freecalcarrays();
    kept_->pending = false;
}

} // namespace datafile_detail

// Storage of the import fixture's fakes.
#include "import/importfixture.h"

std::string FakeChooser::path;
std::string FakeChooser::title;
std::string FakeChooser::extension;
std::string FakeChooser::kind;
int FakeChooser::calls = 0;
bool ImportTest::optionsAnswer = true;

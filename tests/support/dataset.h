// Releases the data set a test built, including the atom-type array that clearing keeps.
#pragma once

void freetestdataset();

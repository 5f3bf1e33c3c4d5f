// The CIF and mmCIF reader: data blocks and their choice, tag lines, loop tables with rows over
// several lines or several rows on one line, quoted values, text fields, the disorder and CSD
// label filters, the mmCIF Cartesian columns with their fractionalisation matrix, and the cell.
#pragma once

// Import code 3. True when a structure was imported.
bool readcif(bool fileOpen);

// A value with its standard uncertainty ("1.234(5)") as a number; text that is no number
// gives 0. cifnumber says whether the text is a number at all ("?", "." and words are not).
double cifdouble(const char* text);
int cifinteger(const char* text);
bool cifnumber(const char* text, double& value);

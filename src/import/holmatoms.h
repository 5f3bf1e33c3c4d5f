// The Holm ATOMS reader: the keyword input of an EXAFS program, with a title, a space-group
// symbol followed by a lengths line and an angles line, and an atom list (element symbol,
// fractional coordinates, tag) after the "atom" keyword.
#pragma once

// Import code 20. True once reading has begun (the import is then completed).
bool readholmatoms(bool fileOpen);

// The main window's commands with logic of their own (the others run a dialog slot): Remove
// Symmetry, the force and Cartesian files, NRVS Parameters, and the defaults and archive
// settings files.
#pragma once

class MainFrame;

void removesymmetrycommand(MainFrame& frame);
void writeforcefilecommand(MainFrame& frame);
void readforcefilecommand(MainFrame& frame);
void writecartesiancommand(MainFrame& frame);
// Converts the Cartesian force file into internal force constants and shows the listing.
void convertcartesiancommand(MainFrame& frame);
void nrvsparamscommand(MainFrame& frame);
void readdefaultscommand(MainFrame& frame);
void savedefaultscommand(MainFrame& frame);
void readarchivecommand(MainFrame& frame);
void savearchivecommand(MainFrame& frame);

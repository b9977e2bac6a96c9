#pragma once

#include <QString>

// The program body: the installation folder from "Chemin.txt", then every
// window of the system created once, in a fixed order.
namespace talvenor {

// Exit status of a start-up stopped by a failed read of "Chemin.txt".
constexpr int statutCheminIllisible = 217;

// Reads the first line of "Chemin.txt" in the current folder and appends
// "/"; a failure throws the platform's file error.
QString LIRE_CHEMIN();

// Creates the fourteen windows, in their order, each running its creation
// steps (an error there reaches the general error report and start-up goes
// on with the next window).
void CREER_FENETRES();

// The whole program: returns the exit status.
int executer(int argc, char **argv);

} // namespace talvenor

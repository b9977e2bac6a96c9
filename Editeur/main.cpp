/*
 * Starts the program by passing the command line to talvenor::executer and returning its exit
 * code.
 */
#include "talvenor.h"

int main(int argc, char **argv)
{
    return talvenor::executer(argc, argv);
}

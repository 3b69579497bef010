/*
 * Passes the program's arguments, without the program name, to runCli along with standard output
 * and standard error, and returns runCli's exit status.
 */
#include "CliRun.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return ravik::cli::runCli(args, std::cout, std::cerr);
}

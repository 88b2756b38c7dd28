// kalvinty-chart: the Kalvinty chart as a file, or its numbers, from the command line.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "exporter/loaded_renderer.h"
#include "exporter/run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kalvinty::exporter::LoadedRenderer renderer;
    const int status = kalvinty::exporter::RunCommand(
        args, kalvinty::exporter::CurrentEnvironment(), renderer, {std::cin, std::cout, std::cerr});
    // The command has closed its files and flushed its output. Ending here leaves out the
    // tearing down of Qt (fonts, the platform plugin) where a picture started it, a tenth of
    // a one-chart run.
    std::_Exit(status);
}

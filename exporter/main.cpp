// kalvinty-chart: the Kalvinty chart as a file, or its numbers, from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "exporter/render_qt.h"
#include "exporter/run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kalvinty::exporter::QtPictureRenderer renderer;
    return kalvinty::exporter::RunCommand(args, kalvinty::exporter::Today(), renderer,
                                          {std::cin, std::cout, std::cerr});
}

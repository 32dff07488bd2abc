// Times Open and Create class of the real window on the offscreen platform.
//   bench_app_open SCHEMA [ROUNDS] [debug]
// Open covers reading, rendering, filling both views and filling and expanding the tree;
// Create class covers the schema walk, the generation and showing the unit. Each figure
// includes the repaint that follows.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/MainWindow.h"
#include "schema/uXSDParser.h"

namespace {

template <class Step>
double Milliseconds(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCHEMA [ROUNDS]\n", argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string schema = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool debug = argc > 3 && std::string(argv[3]) == "debug";

    tarvelo::TMainWindow window(std::make_unique<tarvelo::TMemorySettingsStore>());
    window.show();
    QApplication::processEvents();
    tarvelo::TForm1& form = window.Form();
    // With "debug" on, Create class also shows every trace line while the walk runs.
    window.SetOption(tarvelo::TOption::Debug, debug);

    // Where the time of one Open goes.
    {
        tarvelo::TvekXMLParser2 document;
        const double load = Milliseconds([&] { document.loadFromFile(schema); });
        std::string text;
        const double render = Milliseconds([&] { text = document.xmlText(); });
        const double show = Milliseconds([&] { window.XmlSetText(text); });
        std::string unit;
        const double generate = Milliseconds([&] {
            if (document.name() != "xs:schema") {
                return;
            }
            tarvelo::tXSDParser parser;
            parser.parseSchema(document);
            std::ostringstream stream;
            parser.ClassDefs.WriteUnit(stream, 0);
            unit = std::move(stream).str();
        });
        std::printf(
            "parts: load %.0f ms, render %.0f ms, XML view %.0f ms (%zu bytes); "
            "walk and generate %.0f ms (%zu bytes)\n",
            load, render, show, text.size(), generate, unit.size());
    }
    for (int round = 1; round <= rounds; ++round) {
        const double open = Milliseconds([&] { form.OpenFile(schema); });
        const int items = window.TreeItemCount();
        // Create class on another root would wait for the "No schema!" box to be closed.
        const bool isSchema = form.Document->name() == "xs:schema";
        const double create = isSchema ? Milliseconds([&] { form.acCreateClassExecute(); }) : 0;
        std::printf("round %d: open %.0f ms (%d tree items), create class %.0f ms\n", round, open,
                    items, create);
    }
    return 0;
}

// Typing one character into a multi-line field, which wraps its whole text
// again, against typing into a one-line field of the same length; and the
// letter keys of a list box, which search its lines from the top.
#include <benchmark/benchmark.h>

#include <boost/any.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "gui/BenchLook.h"
#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "support/Paths.h"
#include "support/Utils.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/ImageFiles.h"
#include "tools/datfile/Pictures.h"

namespace {

void UseLook() { static const bench::TLook Look("orvek-widgets-bench"); }

// Words of three to eight letters and blanks, with a line feed now and then.
std::string ReportText(int Length) {
  std::string Text;
  for (int i = 0; static_cast<int>(Text.size()) < Length; ++i) {
    Text += std::string(static_cast<size_t>(3 + i % 6), static_cast<char>('a' + i % 26));
    Text += i % 11 == 10 ? '\n' : ' ';
  }
  Text.resize(static_cast<size_t>(Length));
  return Text;
}

// One key typed in the middle and taken back, so the text stays the same.
template <typename Field>
void TypeInto(benchmark::State& State, Field& Edit) {
  const int Middle = Edit.getTextLength() / 2;
  for (auto _ : State) {
    Edit.setCursor(Middle);
    Edit.handleKey('x');
    Edit.handleKey(8);
  }
  State.SetItemsProcessed(State.iterations() * 2);
}

void BM_TypeIntoEditArea(benchmark::State& State) {
  UseLook();
  const int Length = static_cast<int>(State.range(0));
  CGUIEditArea Area(Length + 1, false);
  Area.setSize(400, 200);
  Area.setText(ReportText(Length).c_str());
  TypeInto(State, Area);
  State.counters["lines"] = Area.LineCount;
}
BENCHMARK(BM_TypeIntoEditArea)->Arg(500)->Arg(2000)->Arg(8000);

void BM_TypeIntoOneLineField(benchmark::State& State) {
  UseLook();
  const int Length = static_cast<int>(State.range(0));
  CGUIEdit Field(Length + 1, 0, 0, 400, 20);
  Field.setText(ReportText(Length).c_str());
  TypeInto(State, Field);
}
BENCHMARK(BM_TypeIntoOneLineField)->Arg(500)->Arg(2000)->Arg(8000);

// A letter that no line begins with: the search passes every line.
void BM_ListboxLetterKey(benchmark::State& State) {
  UseLook();
  const int Lines = static_cast<int>(State.range(0));
  CGUIListbox List(true, 0, 0, 300, 200, nullptr, 0, nullptr, 0);
  for (int Line = 0; Line < Lines; ++Line)
    List.addLine(("character " + std::to_string(Line)).c_str(), SkinProperties.Text, boost::any(Line));
  for (auto _ : State) List.handleKey('z');
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ListboxLetterKey)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

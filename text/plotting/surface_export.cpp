/*
 * Builds two texts from one surface grid and returns them as strings; writing them to disk is left
 * to the caller. The help text spells out the grid's names, bounds and counts and the loop that
 * walks its values. The CSV text walks the same grid in the same order, with the coordinates
 * written out. Neither function changes the grid or needs the other to have run.
 */
#include "text/plotting/surface_export.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string SurfaceHelpText(const SurfaceGrid& g, const std::string& caption) {
  const std::string N5(5, ' '), N10(10, ' ');
  double fmin = 0, fmax = 0;
  // On an empty grid minmax_element returns the end iterator, which must not be dereferenced, so
  // the range is then reported as 0 to 0.
  if (!g.values.empty()) {
    const auto [lo, hi] = std::minmax_element(g.values.begin(), g.values.end());
    fmin = *lo;
    fmax = *hi;
  }
  std::string t;
  const auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  line("Plot data for bivariate function:");
  line("f(x,y) = " + caption);
  line(
      "The plot data files come in two versions, file PlotData.txt, which is the same as the input file of "
      "Tavolin module SURFVIEW, and file PlotData.csv, which is a spreadsheet file in US style CSV format.");
  line("");
  line("Structure if file PlotData.txt:");
  line("The first two records are the names of the x and y axes, respectively:");
  line(N5 + g.xName);
  line(N5 + g.yName);
  line("The next two records are the lower and upper bounds of x and y, respectively:");
  line(N5 + Whole(g.xMin) + " , " + Whole(g.xMax));
  line(N5 + Whole(g.yMin) + " , " + Whole(g.yMax));
  line("The next record is the number of grid points of the x and y axes, respectively:");
  line(N5 + Whole(g.Mx) + " , " + Whole(g.My));
  line("The remaining records are the values of f(x,y), in the following order:");
  line("For i = 1 To" + NumToText(g.Mx));
  // The step is spelled out, not computed: bounds 0 and 8 with Mx = 5 give 8 over 4, so i = 1
  // yields 0 and i = 5 yields the upper bound 8.
  line(N5 + "x = " + Whole(g.xMin) + " + (i-1) * " + Whole(g.xMax - g.xMin) + " /" + NumToText(g.Mx - 1));
  line(N5 + "For j = 1 To" + NumToText(g.My));
  line(N10 + "y = " + Whole(g.yMin) + " + (j-1) * " + Whole(g.yMax - g.yMin) + " /" + NumToText(g.My - 1));
  line(N10 + "Record = value of f(x,y)");
  line(N5 + "Next j");
  line("Next i");
  line("");
  line("Note that the values of f(x,y) range from " + Whole(fmin) + " to " + Whole(fmax));
  line("");
  line("Structure if file PlotData.csv:");
  line("The first record contains the names of the x and y variables and the function f(x,y), separated by commas.");
  line("The other records contain the values of x, y and f(x,y), separated by commas.");
  line("");
  return t;
}

std::string SurfaceCsvText(const SurfaceGrid& g, const std::string& caption) {
  std::string t =
      Quoted("x = " + g.xName) + "," + Quoted("y = " + g.yName) + "," + Quoted("f(x,y) = " + caption) + "\r\n";
  // Indices start at 0 here but at 1 in the help text; j moves fastest, so the records of one x
  // stand together.
  for (int i = 0; i < g.Mx; ++i)
    for (int j = 0; j < g.My; ++j)
      t += NumToFileText(g.xAt(i)) + "," + NumToFileText(g.yAt(j)) + "," + NumToFileText(g.at(i, j)) + "\r\n";
  return t;
}

}  // namespace tav

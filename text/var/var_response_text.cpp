/*
 * Writes the innovation responses, their variance decomposition and the plot titles from matrices
 * whose row is the responding variable j and whose column is the shocked innovation i, one matrix
 * per horizon. Names are used as given, so a caller who wants them shortened applies
 * ResponseVariableName first. VarResponseText returns one text with line ends,
 * VarDecompositionLines separate lines without them.
 */
#include "text/var/var_response_text.h"

#include <cmath>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The last `width` characters of `width` blanks followed by the text.
std::string Field(const std::string& text, size_t width) {
  // Blanks go in front before the cut, so a short text is right-aligned and a longer one keeps its
  // end: with width 4, "7" becomes three blanks and "7", while "12345" becomes "2345".
  const std::string padded = std::string(width, ' ') + text;
  return padded.substr(padded.size() - width);
}

}  // namespace

std::string ResponseVariableName(std::string_view name) {
  const std::string trimmed(TrimBlanks(name));
  // A cut name has 28 + 2 = 30 characters, so the result never exceeds 30.
  return trimmed.size() > 30 ? trimmed.substr(0, 28) + ".." : trimmed;
}

std::string ResponsePlotTitle(const std::vector<std::string>& names, size_t j, size_t i) {
  return "Response of " + names[j] + " to a unit shock in " + names[i];
}

// Writes m * m blocks, 4 for two variables. The matrices must be at least m by m, and
// standardError needs a matrix for each one in response, as both are read with the same k.
std::string VarResponseText(const std::vector<std::string>& names, const VarResponses& responses) {
  std::string out;
  out += "The standard errors of the innovation responses are computed by the delta" + kCrLf;
  out += "method from the asymptotic distribution of the estimates of the VAR." + kCrLf;
  if (!responses.impactVarianceUsed) {
    out += "The estimation gave no variance of the factor L of Var(u) = LL': L is the" + kCrLf;
    out += "Cholesky factor of the estimated Var(u), and the standard errors hold the" + kCrLf;
    out += "uncertainty of the lag coefficients only." + kCrLf;
  }
  const size_t m = names.size();
  for (size_t j = 0; j < m; ++j) {
    for (size_t i = 0; i < m; ++i) {
      out += ResponsePlotTitle(names, j, i) + kCrLf;
      out += "Horizon " + PadLeft("Innovation response", 20) + PadLeft("Standard error", 20) + kCrLf;
      for (size_t k = 0; k < responses.response.size(); ++k) {
        const auto jj = static_cast<Eigen::Index>(j), ii = static_cast<Eigen::Index>(i);
        // The 4 characters of the horizon and 4 blanks match the 8 of "Horizon " in the heading;
        // the two numbers take 20 each below their own headings. The first row is horizon 0, the
        // shock's own period.
        out += Field(FormatNum(static_cast<double>(k), "###0"), 4) + "    ";
        out += Field(FormatNum(responses.response[k](jj, ii), "00.00000E+000"), 20);
        out += Field(FormatNum(responses.standardError[k](jj, ii), "00.00000E+000"), 20) + kCrLf;
      }
      out += kCrLf;
    }
    out += kCrLf;
  }
  out += kCrLf;
  return out;
}

// The shares must already be percentages, because they are printed without scaling. The matrix
// share[k] belongs to horizon k + 1.
std::vector<std::string> VarDecompositionLines(const std::vector<std::string>& names,
                                               const std::vector<Eigen::MatrixXd>& share) {
  std::vector<std::string> lines;
  const size_t m = names.size();
  for (size_t j = 0; j < m; ++j) {
    lines.emplace_back("Forecast error variance decomposition of ");
    lines.push_back(names[j]);
    lines.emplace_back("Column 1: Horizon");
    // Row h sums the squared responses at horizons 0 to h.
    lines.emplace_back("          h: the (h+1)-step-ahead forecast error variance");
    for (size_t i = 0; i < m; ++i) {
      // Column 1 is the horizon, so innovation i, counted from 0, stands in column i + 2. The name
      // goes on a line of its own, indented by the prefix's length to start below "Contribution".
      const std::string prefix = "Column " + std::to_string(i + 2) + ": ";
      lines.push_back(prefix + "Contribution (%) of the innovation in");
      lines.push_back(std::string(prefix.size(), ' ') + names[i]);
    }
    std::string columns = Field("1", 4);
    for (size_t i = 0; i < m; ++i) columns += Field(std::to_string(i + 2), 4);
    lines.push_back(columns);
    // Dashes as long as the column numbers: 4 * (m + 1) characters, 16 for three variables.
    lines.emplace_back(columns.size(), '-');
    for (size_t k = 0; k < share.size(); ++k) {
      std::string row = Field(FormatNum(static_cast<double>(k + 1), "###0"), 4);
      const auto jj = static_cast<Eigen::Index>(j);
      // The first share stands for the whole row: when it is NaN, a sentence replaces the m
      // percentages.
      if (std::isnan(share[k](jj, 0))) {
        row += "  no forecast error variance up to this horizon";
      } else {
        for (size_t i = 0; i < m; ++i) row += Field(FormatNum(share[k](jj, static_cast<Eigen::Index>(i)), "###0"), 4);
      }
      lines.push_back(row);
    }
    // A single blank, not an empty line, parts the tables of two variables.
    lines.emplace_back(" ");
  }
  return lines;
}

}  // namespace tav

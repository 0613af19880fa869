/*
 * Turns vectors and matrices into lines of text, cuts typed text back into entry strings, and
 * assembles the model descriptions from those pieces. Displayed numbers pass through EntryText, so
 * a matrix in a model text looks the same as one in an edit field. The split functions check
 * layout alone and leave reading the numbers to the caller. AsShown makes the round trip from
 * value to text and back for later computations. Nothing is kept between calls; the blocks bring
 * their own line ends, so they can be appended one after another.
 */
#include "text/generator/vector_texts.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

const std::string kLineEnd(kCrLf);

// Trimming leaves just the number's own characters, so the widths measured in MatrixLayoutText
// count no stray blanks.
std::string EntryText(double value) { return Trimmed(NumToText(value)); }

// The first k lines of the text, each trimmed; fewer when the text has fewer.
std::vector<std::string> FirstLines(std::string_view text, int k) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test on start means a line end that closes the text opens no further line: "1\r\n2\r\n"
  // with k = 3 yields two lines, while "1\n\n2" yields three, the middle one empty. A k of zero or
  // less yields none.
  while (static_cast<int>(lines.size()) < k && start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // The CR goes before the trimming, so that blanks typed in front of it stand at the end of the
    // line and are trimmed too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(TrimBlanks(line));
    start = end + 1;
  }
  return lines;
}

// Called once a text has been accepted, so a refused text keeps longest at 0.
void NoteLongest(TypedEntries& t) {
  for (const std::string& e : t.entries) t.longest = std::max(t.longest, static_cast<int>(e.size()));
}

}  // namespace

std::string VectorLayoutText(const Eigen::Ref<const Eigen::VectorXd>& v) {
  std::string out;
  for (Eigen::Index i = 0; i < v.size(); ++i) out += " " + EntryText(v(i)) + kLineEnd;
  return out;
}

std::string PlainVectorText(const Eigen::Ref<const Eigen::VectorXd>& v) {
  std::string out;
  for (Eigen::Index i = 0; i < v.size(); ++i) out += EntryText(v(i)) + kLineEnd;
  return out;
}

std::string MatrixLayoutText(const Eigen::Ref<const Eigen::MatrixXd>& M) {
  std::vector<std::string> texts;
  // The first pass formats the entries once and finds the widest; the second takes the stored
  // texts in the same row-by-row order through at, so the two loops must run alike. For the
  // entries "1" and "-.5" the widest is 3, the field becomes 4, and the row reads "   1 -.5".
  std::size_t w = 0;
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    for (Eigen::Index j = 0; j < M.cols(); ++j) w = std::max(w, texts.emplace_back(EntryText(M(i, j))).size());
  ++w;
  std::string out;
  std::size_t at = 0;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) out += PadLeft(texts[at++], w);
    out += kLineEnd;
  }
  return out;
}

std::string LeftAlignedMatrixText(const Eigen::Ref<const Eigen::MatrixXd>& M, int width) {
  // A negative width is raised to 0 before the cast, since as an unsigned number it would become
  // enormous. The extra one keeps a blank after an entry that fills the width.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0)) + 1;
  std::string out;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) out += PadRight(EntryText(M(i, j)), w);
    out += kLineEnd;
  }
  return out;
}

TypedEntries SplitVectorText(std::string_view text, int k) {
  TypedEntries t;
  const std::vector<std::string> lines = FirstLines(text, k);
  if (static_cast<int>(lines.size()) < k) return t;
  for (const std::string& line : lines) {
    // Entries taken from earlier lines stay in t on this refusal, so callers must go by ok and not
    // by the number of entries.
    if (line.find(' ') != std::string::npos) return t;
    t.entries.push_back(line);
  }
  t.ok = true;
  NoteLongest(t);
  return t;
}

TypedEntries SplitMatrixText(std::string_view text, int k) {
  TypedEntries t;
  std::vector<std::string> lines = FirstLines(text, k);
  if (static_cast<int>(lines.size()) < k) return t;
  for (std::string& line : lines) {
    // With k = 3 the row "1  2 3" gives "1" and leaves "2 3", then gives "2" and leaves "3", which
    // is added after the loop. With k = 1 the loop does not run and the whole line is the entry,
    // inner blanks included, where SplitVectorText would refuse it.
    for (int m = 1; m < k; ++m) {
      const std::size_t blank = line.find(' ');
      if (blank == std::string::npos) {
        t.entries.clear();
        return t;
      }
      t.entries.emplace_back(TrimBlanks(std::string_view(line).substr(0, blank)));
      // The view points into line itself, so the rest is copied to a new string before line is
      // replaced.
      line = std::string(TrimBlanks(std::string_view(line).substr(blank + 1)));
    }
    t.entries.push_back(line);
  }
  t.ok = true;
  NoteLongest(t);
  return t;
}

Eigen::MatrixXd AsShown(const Eigen::Ref<const Eigen::MatrixXd>& M) {
  Eigen::MatrixXd out(M.rows(), M.cols());
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    for (Eigen::Index j = 0; j < M.cols(); ++j) {
      // A value whose fifteen digits round beyond the largest double keeps its own.
      const NumberReading shown = ReadNumber(NumToText(M(i, j)));
      out(i, j) = shown.valid ? shown.value : M(i, j);
    }
  return out;
}

std::string VarSpecificationText(int k, int p, int n) {
  std::string s = "Specification of the stationary " + std::to_string(k) + "-variate VAR(" + std::to_string(p) +
                  ") process" + kLineEnd + "     ";
  if (p == 1) {
    s += "y(t) = a + B.y(t-1) + Du(t)" + kLineEnd + "for t = 1,..," + std::to_string(n) + ", where ";
  } else {
    // For p = 2 this gives "[(I-B(1)L)(I-B(2)L)]y(t) = a + Du(t)": the model is stated as a
    // product of lag factors, which ExpandedVarBlock later writes out as one sum.
    s += "[";
    for (int i = 1; i <= p; ++i) s += "(I-B(" + std::to_string(i) + ")L)";
    s += "]y(t) = a + Du(t)" + kLineEnd + " for t = 1,..," + std::to_string(n) + ", where L is the lag operator and ";
  }
  s += "u(t) is independent " + std::to_string(k) + "-variate standard normally distributed.";
  WrapText(s, 70);
  return s + kLineEnd;
}

std::string VecmSpecificationText(int n) {
  // Multiplying the model by (1,-1) leaves a first-order autoregression in (1,-1)y(t) with
  // coefficient 1-(1,-1)b, which is below 1 in size just when (1,-1)b lies between 0 and 2. For b
  // = (.5,-.5)' the product is 1 and the coefficient 0; for b = (1.5,-1)' they are 2.5 and -1.5,
  // outside the range.
  std::string s = "Specification of the bivariate VECM(1) process" + kLineEnd +
                  "     y(t)-y(t-1) = a -  b.(1,-1)y(t-1) +  Du(t)" + kLineEnd + "for  t=1,..," + std::to_string(n) +
                  ", where b is a 2x1 vector, (1,-1)' is the cointegrated vector, and u(t) is independent k-variate "
                  "standard normally distributed. Note that " +
                  kLineEnd + "(1,-1)y(t) = (1,-1)a + (1-(1,-1)b)(1,-1)y(t-1) +  (1,-1)Du(t), " + kLineEnd +
                  "which is stationary if 0 < (1,-1)b < 2.";
  WrapText(s, 70);
  return s + kLineEnd;
}

std::string VectorBlock(std::string_view name, const Eigen::Ref<const Eigen::VectorXd>& v) {
  return std::string(name) + " =" + kLineEnd + VectorLayoutText(v) + kLineEnd;
}

// DDt is printed as given and not computed from D, so the caller must pass the matching product.
// No empty line follows, because FactorBlock and ExpandedVarBlock start with one.
std::string ImpactBlock(const Eigen::Ref<const Eigen::MatrixXd>& D, const Eigen::Ref<const Eigen::MatrixXd>& DDt) {
  return "D =" + kLineEnd + MatrixLayoutText(D) + kLineEnd + "hence," + kLineEnd + kLineEnd +
         "Var(Du(t)) = DD' =" + kLineEnd + MatrixLayoutText(DDt);
}

std::string FactorBlock(int p, int j, const Eigen::Ref<const Eigen::MatrixXd>& B) {
  const std::string heading = p == 1 ? std::string("B =") : "B(" + std::to_string(j) + ") =";
  return kLineEnd + heading + kLineEnd + MatrixLayoutText(B);
}

std::string ExpandedVarBlock(const std::vector<Eigen::MatrixXd>& C) {
  // The order p is the number of matrices passed, with C(i) stored at index i - 1.
  const int p = static_cast<int>(C.size());
  std::string s =
      kLineEnd + "The model now corresponds to the VAR(" + std::to_string(p) + ") model" + kLineEnd + "     y(t) = a";
  for (int i = 1; i <= p; ++i) s += "+C(" + std::to_string(i) + ")y(t-" + std::to_string(i) + ")";
  s += "+D.u(t)," + kLineEnd + "where" + kLineEnd;
  for (int i = 1; i <= p; ++i) {
    s += kLineEnd;
    s += "C(" + std::to_string(i) + ") =";
    s += kLineEnd;
    s += MatrixLayoutText(C[static_cast<size_t>(i - 1)]);
  }
  return s;
}

std::string SimulationSpanText(std::string_view process, int n) {
  // The minus sign is put in front of the digits, so n must be positive. For n = 100 the text
  // speaks of t = -100 to 100, of which the 101 values up to t = 0 are not used as data.
  const std::string first = "-" + std::to_string(n), last = std::to_string(n);
  return kLineEnd + "The " + std::string(process) + " process y(t) is generated for t=" + first + ",..," + last + "," +
         kLineEnd + "where y(t) = 0 for t < " + first + "." + kLineEnd + "Only the y(t)'s for t = 1,..," + last +
         " has been used as data." + kLineEnd;
}

std::string LargeValuesWarning(double largest) {
  return "The maximum absolute value of the components of y(t) is " + FormatNum(largest, "0.00000E+000") +
         ". This may cause an overflow error.";
}

}  // namespace tav

#include "platform/text_case.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tav::ui {

// Full case folding: a letter whose capital is more than one letter folds as
// that capital does ("ß" as "SS", "ﬁ" as "FI"), so that "Größe" and "GRÖSSE"
// fold alike; every other letter by the simple folding. Letters of one code
// point and their capitals (the dotless "ı" among them) keep their simple
// folding.
std::string FoldCase(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QString folded;
  folded.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    if (text[i].unicode() < 0x80) {
      folded += text[i++].toLower();
      continue;
    }
    const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString letter = text.mid(i, width);
    i += width;
    const QString capital = letter.toUpper();
    folded += (capital.size() > letter.size() ? capital : letter).toCaseFolded();
  }
  const QByteArray bytes = folded.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace tav::ui

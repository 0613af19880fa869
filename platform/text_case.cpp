#include "platform/text_case.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tav::ui {

std::string FoldCase(std::string_view utf8) {
  const QByteArray folded = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toCaseFolded().toUtf8();
  return std::string(folded.constData(), static_cast<size_t>(folded.size()));
}

}  // namespace tav::ui

/*
 * Builds the exceptions and texts that WithErrorContext and the assertion macros raise. The two
 * readers take text and help context from an EVymError and fall back to what() and 0 for other
 * exceptions, so wrapping keeps both. A failed assertion goes through RaiseAssertion, which
 * shortens the source path and throws.
 */
#include "UVymError.h"

#include <QFileInfo>

// Text is declared before Utf8 and so is filled when Utf8 is made from it. Keeping Utf8 as a
// member lets what() return a pointer that lasts as long as the exception.
EVymError::EVymError(QString text, int helpContext)
    : Text(std::move(text)), HelpContext(helpContext), Utf8(Text.toStdString()) {}

QString RecordChangedText() {
  return QStringLiteral(
      "Запись изменена другой программой после того, как была прочитана здесь. Изменение не "
      "записано, чтобы не затереть чужие данные. Запись прочитана заново: проверьте её и повторите.");
}

QString ExceptionText(const std::exception& e) {
  if (auto* vym = dynamic_cast<const EVymError*>(&e)) return vym->text();
  return QString::fromUtf8(e.what());
}

int ExceptionHelpContext(const std::exception& e) {
  if (auto* vym = dynamic_cast<const EVymError*>(&e)) return vym->helpContext();
  return 0;
}

EAssertionFailed::EAssertionFailed(const QString& unit, int line, const QString& expression,
                                   const QString& need)
    : EVymError(QStringLiteral("Assertion failed: %1 (%2, line %3)").arg(expression, unit).arg(line) +
                (need.isEmpty() ? QString() : QStringLiteral(": ") + need)),
      Unit(unit),
      Line(line) {}

QString UnitFromSourcePath(const char* file) {
  QString path = QString::fromUtf8(file);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The roots of our sources; the library's own units are named below src/.
  for (const char* root : {"/src/", "/platform/", "/host/", "/tests/"}) {
    const qsizetype at = path.lastIndexOf(QLatin1String(root));
    if (at >= 0) {
      path = path.mid(at + qsizetype(qstrlen(root)));
      break;
    }
  }
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.indexOf(QLatin1Char('.'), slash + 1);
  return dot < 0 ? path : path.left(dot);
}

void RaiseAssertion(const char* file, int line, const char* expression, const char* need) {
  // A null need becomes an empty string, which leaves the suffix off the text.
  throw EAssertionFailed(UnitFromSourcePath(file), line, QString::fromUtf8(expression),
                         QString::fromUtf8(need));
}

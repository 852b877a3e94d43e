#pragma once
// The one exception type of the system: a text for the person and a help context for the error panel.

#include <QString>

#include <exception>
#include <string>
#include <utility>

class EVymError : public std::exception {
 public:
  explicit EVymError(QString text, int helpContext = 0);

  const QString& text() const { return Text; }
  int helpContext() const { return HelpContext; }
  const char* what() const noexcept override { return Utf8.c_str(); }

 private:
  QString Text;
  int HelpContext;
  std::string Utf8;
};

// The help context of a post that was refused because another program changed the record after
// this one read it: the person is told so plainly, it is no fault of the program.
constexpr int hcRecordChanged = 4091;
QString RecordChangedText();

// Text of any exception, for wrapping and for the error dialog.
QString ExceptionText(const std::exception& e);
int ExceptionHelpContext(const std::exception& e);

// Runs f; any exception comes out as EVymError whose text starts with "Where: ".
// Where is "Class.Method"; the help context travels unchanged.
template <class F>
auto WithErrorContext(const QString& where, F&& f) -> decltype(f()) {
  try {
    return std::forward<F>(f)();
  } catch (const std::exception& e) {
    throw EVymError(where + QStringLiteral(": ") + ExceptionText(e), ExceptionHelpContext(e));
  }
}

// Assertions stop the operation in every build. The unit is the source path below its root without
// extension, so "src/common/UBasePageFrame.Grid.cpp" names common/UBasePageFrame.
class EAssertionFailed : public EVymError {
 public:
  // Need, when given, says what the caller must do and follows the unit and line.
  EAssertionFailed(const QString& unit, int line, const QString& expression, const QString& need = QString());
  const QString& unit() const { return Unit; }
  int line() const { return Line; }

 private:
  QString Unit;
  int Line;
};

QString UnitFromSourcePath(const char* file);
[[noreturn]] void RaiseAssertion(const char* file, int line, const char* expression,
                                 const char* need = nullptr);

#define VYM_ASSERT(cond)                                    \
  do {                                                      \
    if (!(cond)) RaiseAssertion(__FILE__, __LINE__, #cond); \
  } while (false)

// An assertion that a host fails by a step it left out or took wrongly: Need names what the host
// must do, since its developer sees only the text.
#define VYM_ASSERT_HOST(cond, need)                               \
  do {                                                            \
    if (!(cond)) RaiseAssertion(__FILE__, __LINE__, #cond, need); \
  } while (false)

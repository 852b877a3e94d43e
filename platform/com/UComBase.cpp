#include "UComBase.h"

#include "utils/UVymError.h"

namespace {
struct TErrorInfo {
  QString Text;
  int HelpContext = 0;
};
thread_local TErrorInfo gErrorInfo;
}  // namespace

TGUID TGUID::FromQString(const QString& s, bool* ok) {
  const QByteArray latin = s.trimmed().toLatin1();
  const bool braced = latin.startsWith('{');
  const bool shaped = latin.size() == (braced ? 38 : 36) && (!braced || latin.endsWith('}'));
  const TGUID g = shaped ? FromString(latin.constData()) : TGUID();
  if (ok) *ok = shaped && (!g.IsNull() || latin.count('0') == 32);
  return g;
}

QString TGUID::ToString() const {
  QString s = QStringLiteral("{%1-%2-%3-")
                  .arg(D1, 8, 16, QLatin1Char('0'))
                  .arg(D2, 4, 16, QLatin1Char('0'))
                  .arg(D3, 4, 16, QLatin1Char('0'));
  for (int i = 0; i < 8; ++i) {
    if (i == 2) s += u'-';
    s += QStringLiteral("%1").arg(D4[i], 2, 16, QLatin1Char('0'));
  }
  return (s + u'}').toUpper();
}

void SetComErrorInfo(const QString& text, int helpContext) {
  gErrorInfo = {text, helpContext};
}

QString TakeComErrorInfo(int* helpContext) {
  TErrorInfo info = std::exchange(gErrorInfo, TErrorInfo());
  if (helpContext) *helpContext = info.HelpContext;
  return info.Text;
}

void OleCheck(HRESULT hr) {
  if (Succeeded(hr)) return;
  int help = 0;
  QString text = TakeComErrorInfo(&help);
  if (text.isEmpty()) {
    switch (std::uint32_t(hr)) {
      case std::uint32_t(REGDB_E_CLASSNOTREG):
        text = QStringLiteral("Класс не зарегистрирован");
        break;
      case std::uint32_t(E_NOINTERFACE):
        text = QStringLiteral("Интерфейс не поддерживается");
        break;
      default:
        text = QStringLiteral("Ошибка с кодом $%1").arg(std::uint32_t(hr), 8, 16, QLatin1Char('0')).toUpper();
    }
  }
  throw EVymError(text, help);
}

HRESULT ComFailFromCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    SetComErrorInfo(ExceptionText(e), ExceptionHelpContext(e));
  } catch (...) {
    SetComErrorInfo(QStringLiteral("Неизвестная ошибка"));
  }
  return E_FAIL;
}

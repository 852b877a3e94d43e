/*
 * Turns advert kinds into record values and back, keeps the advert settings shared by the whole
 * process, tidies numbers typed as text, and finds or makes the agent an advert needs. The
 * settings live in one instance that GetAdvSetup makes on its first call, so the first caller has
 * to bring a definition. The agent functions work directly on the layers they are given, and
 * EnsureBroker builds on the same search by name and "dead" that the other lookups use.
 */
#include "UAdvUtils.h"

#include "datalayer/IDataLayer.h"
#include "utils/UNumUtils.h"
#include "utils/UProcessState.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Freed with the library's statics when it unloads.
std::unique_ptr<TAdvSetup> gAdvSetup;
// Made again from the next definition when it was made after the state was taken.
[[maybe_unused]] const bool kKept = KeepProcessState([] {
  // The captured pointer serves for comparison only. If the same instance is still there at
  // put-back it stays; otherwise it is dropped, and the next GetAdvSetup call must bring a
  // definition again.
  return TPutBack([taken = gAdvSetup.get()] {
    if (gAdvSetup.get() != taken) gAdvSetup.reset();
  });
});

TXmlNode SetupNodeOf(const TXmlNode& def) {
  VYM_ASSERT(!def.IsNull());
  // A page definition usually mounts its settings from a file of their own.
  return MountableNode(NodeOrDie(def, QStringLiteral("//setup")));
}

}  // namespace

TAptpArea AdvKindToAptpArea(TAdvKind kind) {
  switch (kind) {
    case TAdvKind::CityFlat:
      return {1, 1};
    case TAdvKind::CityRoom:
      return {2, 1};
    case TAdvKind::RegionFlat:
      return {1, 2};
    case TAdvKind::RegionRoom:
      return {2, 2};
    case TAdvKind::None:
      break;
  }
  // Also kinds cast from a page description's byte that are none of the above.
  VYM_ASSERT(!"advert kind outside 0..3");
}

// With cityArea 1 and regionArea 2, the pair (2, 2) fails the first three tests and gives
// RegionRoom, while (3, 1) fails all four and reaches the assertion.
TAdvKind AptpAreaToAdvKind(int aptp, int area, int cityArea, int regionArea) {
  if (aptp == 1 && area == cityArea) return TAdvKind::CityFlat;
  if (aptp == 2 && area == cityArea) return TAdvKind::CityRoom;
  if (aptp == 1 && area == regionArea) return TAdvKind::RegionFlat;
  if (aptp == 2 && area == regionArea) return TAdvKind::RegionRoom;
  VYM_ASSERT(!"aptp_id and area_id form no advert kind");
}

TAdvSetup::TAdvSetup(const TXmlNode& def) : Def(def), Setup(SetupNodeOf(def)) {}

QString TAdvSetup::AgencyName() const {
  return NodeAsStr(Setup, QStringLiteral("agency-name"));
}

void TAdvSetup::SetAgencyName(const QString& name) {
  UpdateValueInStorage(Setup, QStringLiteral("agency-name"), name);
}

bool TAdvSetup::BrokerAddPhones() const {
  return NodeAsBoolean(Setup, QStringLiteral("broker-add-phones"), false);
}

void TAdvSetup::SetBrokerAddPhones(bool add) {
  UpdateValueInStorage(Setup, QStringLiteral("broker-add-phones"),
                       add ? QStringLiteral("true") : QStringLiteral("false"));
}

TAdvSetup& GetAdvSetup(const TXmlNode& def) {
  if (!gAdvSetup) gAdvSetup = std::make_unique<TAdvSetup>(def);
  return *gAdvSetup;
}

// A number too large for int fails toInt and comes back untouched, as does a negative one.
QString NormalizeIntText(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value >= 0 ? QString::number(value) : text;
}

// "54.26" becomes "54.3", while "54" has no separator and stays "54" rather than "54.0".
QString NormalizeFloatText(const QString& text) {
  if (!text.contains(u'.') && !text.contains(u',')) return NormalizeIntText(text);
  const std::optional<double> value = GetFloatValue(text);
  return value ? QString::number(*value, 'f', 1) : text;
}

namespace {
bool IsLive(IDataLayer* agents, int recId, int deadId) {
  const std::optional<QVariant> dead = agents->GetFieldValue(recId, deadId, vkInteger);
  return !dead || dead->toInt() == 0;
}

// Keeps an unreadable value apart from an empty one. Callers compare the result with a name, and
// an empty optional equals no string, so such a record never matches.
std::optional<QString> TextOf(IDataLayer* layer, int recId, int fieldId) {
  const std::optional<QVariant> value = layer->GetFieldValue(recId, fieldId);
  if (!value) return std::nullopt;
  return value->toString();
}
}  // namespace

bool IsDefaultBroker(IDataLayer* agents, int recId) {
  VYM_ASSERT(agents);
  try {
    const std::optional<int> nameId = agents->GetFieldIdByName(QStringLiteral("name"));
    if (!nameId || TextOf(agents, recId, *nameId) != kDefaultBrokerName) return false;
    // A deleted agent of that name protects nothing.
    const std::optional<int> deadId = agents->GetFieldIdByName(QStringLiteral("dead"));
    // A layer without a "dead" field cannot mark agents as deleted, so the matching name alone
    // decides.
    return !deadId || IsLive(agents, recId, *deadId);
  } catch (const EVymError&) {
    return false;
  }
}

int CountLiveBrokersNamed(IDataLayer* agents, const QString& name) {
  VYM_ASSERT(agents);
  const std::optional<int> nameId = agents->GetFieldIdByName(QStringLiteral("name"));
  const std::optional<int> deadId = agents->GetFieldIdByName(QStringLiteral("dead"));
  VYM_ASSERT(nameId && deadId);
  int count = 0;
  for (int i = 0, n = agents->RecordCount(); i < n; ++i) {
    const std::optional<int> recId = agents->RecIdByIdx(i);
    if (recId && TextOf(agents, *recId, *nameId) == name && IsLive(agents, *recId, *deadId)) ++count;
  }
  return count;
}

std::optional<int> FindLiveBrokerNamed(IDataLayer* agents, const QString& name) {
  VYM_ASSERT(agents);
  const int nameId = agents->FieldIdByName(QStringLiteral("name"));
  const std::optional<int> deadId = agents->GetFieldIdByName(QStringLiteral("dead"));
  for (int i = 0, n = agents->RecordCount(); i < n; ++i) {
    const std::optional<int> recId = agents->RecIdByIdx(i);
    if (recId && TextOf(agents, *recId, nameId) == name && (!deadId || IsLive(agents, *recId, *deadId)))
      return recId;
  }
  return std::nullopt;
}

std::optional<QString> EnsureBroker(IDataLayer* adverts, IDataLayer* agents, int recId, const QString& name,
                                    const TXmlNode& params) {
  VYM_ASSERT(adverts && agents);
  const int brokerId = adverts->FieldIdByName(QStringLiteral("broker_ruid"));
  // A new advert (-2) has no record to read yet: its loaded parameters speak for it.
  const bool stored = recId >= 0 && adverts->GetFieldValue(recId, brokerId).has_value();
  const TXmlNode given =
      params.IsNull() ? TXmlNode() : params.FirstChildElement(QStringLiteral("broker_ruid"));
  // An agent named by either source ends the call before the agents layer is searched or changed.
  if (stored || (given && !given.Text().isEmpty())) return std::nullopt;

  std::optional<int> agent = FindLiveBrokerNamed(agents, name);
  if (!agent) {
    try {
      // Only the name is set on the new agent. Its ruid is read back below from the posted record,
      // so the post has to come first.
      agents->EditRec(-2);
      agents->SetFieldValue(agents->FieldIdByName(QStringLiteral("name")), name);
      agent = agents->PostChanges();
      agents->Refresh();
    } catch (...) {
      // Takes the agents layer out of edit before the caller sees the failure, so no half-made
      // agent stays pending.
      agents->CancelChanges();
      throw;
    }
  }
  const std::optional<QString> ruid = TextOf(agents, *agent, agents->FieldIdByName(QStringLiteral("ruid")));
  VYM_ASSERT(ruid && !ruid->isEmpty());
  // A layer that is not in edit is left alone; the ruid then reaches the caller through Params,
  // when given, and the return value.
  if (adverts->Editing()) adverts->SetFieldValue(brokerId, *ruid);
  if (!params.IsNull()) {
    TXmlNode target = given ? given : TXmlNode(params).AppendElement(QStringLiteral("broker_ruid"));
    target.SetText(*ruid);
  }
  return ruid;
}

TAdvKind GetRecordAdvKind(IDataLayer* layer, int recId, int cityArea, int regionArea) {
  VYM_ASSERT(layer);
  const auto intField = [&](const QString& name) {
    const auto value = layer->GetFieldValue(recId, layer->FieldIdByName(name), vkInteger);
    // A missing value counts as 0. A record without "aptp_id" therefore matches none of the kinds
    // and ends in the assertion.
    return value ? value->toInt() : 0;
  };
  return AptpAreaToAdvKind(intField(QStringLiteral("aptp_id")), intField(QStringLiteral("area_id")), cityArea,
                           regionArea);
}

namespace {
// Keeps the last digit, so "000" gives "0", and an empty string stays empty.
QString WithoutLeadingZeros(QString digits) {
  while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
  return digits;
}
}  // namespace

std::optional<QString> UnitsToThousandsText(const QString& units) {
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d+)(?:[.,]0*)?\\s*$"));
  const auto m = re.match(units);
  if (!m.hasMatch()) return std::nullopt;
  // Padding to four digits guarantees a whole part in front of the last three. "50" becomes
  // "0050", splits into "0" and "050", and ends as "0.05" once the trailing zero is gone.
  QString digits = WithoutLeadingZeros(m.captured(2));
  while (digits.size() < 4) digits.prepend(u'0');
  const QString whole = WithoutLeadingZeros(digits.left(digits.size() - 3));
  QString fraction = digits.right(3);
  while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);
  const QString sign =
      (whole == u"0" && fraction.isEmpty()) || m.captured(1) == u"+" ? QString() : m.captured(1);
  return sign + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

std::optional<QString> ScaledWholeText(const QString& text, int scale) {
  static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
  // The fraction is cut or padded to exactly Scale digits, which moves the point without rounding.
  // ".5" with Scale 3 gives "500"; "-0.0004" gives "0", since a zero result loses its sign.
  const QString fraction = m.captured(3).left(scale).leftJustified(scale, u'0');
  const QString digits = WithoutLeadingZeros(m.captured(2) + fraction);
  // Reached when Scale is 0 and there is no whole part, as in ".5".
  if (digits.isEmpty()) return QStringLiteral("0");
  return (digits == u"0" || m.captured(1) == u"+" ? QString() : m.captured(1)) + digits;
}

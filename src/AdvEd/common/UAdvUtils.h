#pragma once
// What every advert editor, page and import shares: the kind of a flat advert and its record fields,
// the process-wide advert settings, and the clean-up of numbers typed into edits before saving.

#include "xml/UXmlDom.h"

#include <QString>

#include <cstdint>
#include <optional>

// Kept as a byte in the page description's object kind, so the values are fixed.
enum class TAdvKind : std::uint8_t {
  CityFlat = 0,
  CityRoom = 1,
  RegionFlat = 2,
  RegionRoom = 3,
  None = 4,  // the record's aptp_id and area_id form none of the four pairs
};

// Record values of "aptp_id" (1 flat, 2 room) and "area_id" (1 city, 2 region).
struct TAptpArea {
  int Aptp = 0;
  int Area = 0;
  bool operator==(const TAptpArea&) const = default;
};

// Any kind but the four real ones is an assertion.
TAptpArea AdvKindToAptpArea(TAdvKind kind);
// The city is tried before the region, so CityArea equal to RegionArea gives the city kinds. A pair
// that matches no kind is an assertion.
TAdvKind AptpAreaToAdvKind(int aptp, int area, int cityArea, int regionArea);

// The advert settings: the "//setup" node of the definition the first caller gave. Writes go to the
// settings storage at once.
class TAdvSetup {
 public:
  // Def must be given, and must have "//setup" (which may mount its file).
  explicit TAdvSetup(const TXmlNode& def);

  // Put into adverts whose "agency" is empty; remembered from the last saved advert that had one.
  QString AgencyName() const;
  void SetAgencyName(const QString& name);
  // State of "Добавить к телефонам для связи" of the agent selection dialog.
  bool BrokerAddPhones() const;
  void SetBrokerAddPhones(bool add);

  const TXmlNode Def;
  const TXmlNode Setup;
};

// The one instance, made by the first call from Def and kept until the library unloads; later calls
// ignore Def. Asking before anybody gave a definition is an assertion.
TAdvSetup& GetAdvSetup(const TXmlNode& def = TXmlNode());

class IDataLayer;
// The kind of record RecId from its "aptp_id" and "area_id" (read as integers); a pair outside the
// table is an assertion.
TAdvKind GetRecordAdvKind(IDataLayer* layer, int recId, int cityArea, int regionArea);

// Trimmed text that reads as an integer of 0 or more, in plain decimal ("007" is "7"); any other text
// as it was, blanks included.
QString NormalizeIntText(const QString& text);
// Text with "." or "," that reads as a number, with one decimal and "."; other such text as it was.
// Text without either goes to NormalizeIntText.
QString NormalizeFloatText(const QString& text);

// Exact decimal price text, never through a binary number (an untouched 1234567 stays 1234567):
// whole units as thousands ("1234567" → "1234.567"; "120.0" as "120"), none for a text with another
// fraction or no number; and a decimal text times 10^Scale with the fraction cut off ("1234.5678",
// 3 → "1234567"), none for a text that is no number.
std::optional<QString> UnitsToThousandsText(const QString& units);
std::optional<QString> ScaledWholeText(const QString& text, int scale);

// Agents. Every advert names its agent by the agent record's ruid in "broker_ruid"; an agent is live
// while its "dead" is empty or 0. The agent named "<по умолчанию>" is made when an advert needs one.
class IDataLayer;

inline const QString kDefaultBrokerName = QStringLiteral("<по умолчанию>");

// The record is a live agent named "<по умолчанию>"; false when its name cannot be read.
bool IsDefaultBroker(IDataLayer* agents, int recId);
// Live agents of the layer named exactly Name. The layer must have "name" and "dead".
int CountLiveBrokersNamed(IDataLayer* agents, const QString& name);
// A live agent named Name (exactly) among the layer's records.
std::optional<int> FindLiveBrokerNamed(IDataLayer* agents, const QString& name);
// When the advert RecId names no agent, the live agent called Name (made when there is none) becomes
// its agent: its ruid goes into "broker_ruid" of the advert layer's record in edit, and of Params
// (the advert's loaded parameters) when given. Answers the ruid written, nothing when the advert
// already named its agent.
std::optional<QString> EnsureBroker(IDataLayer* adverts, IDataLayer* agents, int recId, const QString& name,
                                    const TXmlNode& params = TXmlNode());

#include "TestSupport.h"
#include "datalayer/UDataLayerFactory.h"
#include "utils/UHabitText.h"
#include "utils/UVymError.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A record as the data layer writes it: one element a field.
TXmlNode Record(const char* fields) {
  return TXmlDocument::Parse(QStringLiteral("<rec>") + QString::fromUtf8(fields) + QStringLiteral("</rec>"))
      .DocumentElement();
}

struct TLineCase {
  const char* fields;
  const char* line;
};

TEST(HabitText, FlatsAndRooms) {
  const TLineCase cases[] = {
      {"<aptp_id>1</aptp_id><tlrmqt>2</tlrmqt><rgn_name>Москва</rgn_name><street_name>Тверская</street_name>"
       "<bldaddr>5</bldaddr><bldflr>3</bldflr><bldht>9</bldht><sqtl10>54</sqtl10><sqlf10>30</sqlf10>"
       "<sqkt10>9</sqkt10><sqdl10/><cm_fmt/><phones/><prc_fmt_usd/>",
       "2-комн. кв-ра, Москва, Тверская, д.5, 3/9, 54/30/9"},
      {"<aptp_id>2</aptp_id><slrmqt>1</slrmqt><tlrmqt>3</tlrmqt>", "комната в 3-комн. кв-ре"},
      {"<aptp_id>2</aptp_id><slrmqt>2</slrmqt><street_name>Лесная</street_name>", "две комнаты, Лесная"},
      {"<aptp_id>2</aptp_id><slrmqt>7</slrmqt><tlrmqt>8</tlrmqt>", "7 комнат в 8-комн. кв-ре"},
      {"<aptp_id>2</aptp_id><slrmqt>21</slrmqt><tlrmqt>8</tlrmqt><street_name>Лесная</street_name>",
       "Лесная"},
      // Without a region no stray comma is left; without the number of floors no floor.
      {"<aptp_id>1</aptp_id><tlrmqt>1</tlrmqt><street_name> Тверская </street_name><bldflr>3</bldflr>",
       "1-комн. кв-ра, Тверская"},
      // Unknown values go with their prefixes.
      {"<aptp_id>1</aptp_id><tlrmqt>0</tlrmqt><rgn_name>?</rgn_name><bldaddr>?\?\?</bldaddr>"
       "<cm_fmt>Хороший ремонт</cm_fmt><phones>?</phones><prc_fmt_usd>?\?\?</prc_fmt_usd>",
       "Хороший ремонт"},
      {"<aptp_id>1</aptp_id><tlrmqt>3</tlrmqt><sqtl10>75,5</sqtl10><sqlf10>45</sqlf10><sqdl10>45</sqdl10>"
       "<phones>123-45-67, 765-43-21</phones><prc_fmt_usd>150 000</prc_fmt_usd>",
       "3-комн. кв-ра, общ. 75,5, жилая 45, Тел.: 123-45-67, 765-43-21, Цена,$: 150 000"},
      {"<aptp_id>1</aptp_id>", ""},
  };
  for (const TLineCase& c : cases) {
    const TXmlNode record = Record(c.fields);
    EXPECT_EQ(FlatHabitText(record), QString::fromUtf8(c.line)) << c.fields;
    EXPECT_EQ(NodeHabitText(record), QString::fromUtf8(c.line)) << c.fields;
  }
}

TEST(HabitText, CountryHouses) {
  const TLineCase cases[] = {
      {"<optp_name>Продажа</optp_name><obtp_name>дом</obtp_name><country_name>Россия</country_name>"
       "<rgn_name>Истра</rgn_name><road_name>Новорижское</road_name><to_mkad_fmt>45</to_mkad_fmt>"
       "<street_name>Садовая</street_name><bldaddr>12</bldaddr><addr>у озера</addr><pl_fmt>180</pl_fmt>"
       "<pl_s_fmt>15</pl_s_fmt><gas_name>магистральный</gas_name><water_name>скважина</water_name>"
       "<heat_name>АГВ</heat_name><electro_name>15 кВт</electro_name><guard_name>есть</guard_name>"
       "<pmg_name>да</pmg_name><cm_fmt>Баня</cm_fmt><phones>8-916-000-00-00</phones>"
       "<prc_fmt_usd>250 000</prc_fmt_usd>",
       "Продажа: дом, Россия, Истра, Новорижское, 45 км от МКАД, Садовая, д.12, у озера, пл.дома: 180, "
       "пл.участка: 15, газ: магистральный, вода: скважина, отопление: АГВ, электричество: 15 кВт, "
       "охрана: есть, ПМЖ: да, Баня, Тел.: 8-916-000-00-00, Цена,$: 250 000"},
      {"<obtp_name>участок</obtp_name><road_name>Киевское</road_name><to_mkad_fmt>?</to_mkad_fmt>"
       "<gas_name>?\?\?</gas_name>",
       "участок, Киевское"},
      {"<optp_name>Аренда</optp_name>", "Аренда"},
      {"", ""},
  };
  for (const TLineCase& c : cases) {
    const TXmlNode record = Record(c.fields);
    EXPECT_EQ(CountryHabitText(record), QString::fromUtf8(c.line)) << c.fields;
    EXPECT_EQ(NodeHabitText(record), QString::fromUtf8(c.line)) << c.fields;
  }
}

TEST(HabitText, AFlatOfUnknownTypeIsAnAssertion) {
  for (const char* fields : {"<aptp_id>3</aptp_id>", "<aptp_id/>"}) {
    try {
      NodeHabitText(Record(fields));
      ADD_FAILURE() << fields;
    } catch (const EAssertionFailed& e) {
      EXPECT_EQ(e.unit(), QStringLiteral("utils/UHabitText")) << fields;
    }
  }
}

TEST(HabitText, AppendTextPartLeavesOutUnknownValues) {
  struct Case {
    const char* value;
    const char* prefix;
    const char* suffix;
    const char* text;
  };
  for (const Case& c : {Case{" 45 ", "", " км", "начало, 45 км, "},
                        {"123", "Тел.: ", "", "начало, Тел.: 123, "},
                        {"", "Тел.: ", "", "начало, "},
                        {"  ", "Тел.: ", "", "начало, "},
                        {" ? ", "Тел.: ", "", "начало, "},
                        {"???", "", " км", "начало, "},
                        {"??", "", "", "начало, ??, "}}) {
    QString text = QStringLiteral("начало, ");
    AppendTextPart(QString::fromUtf8(c.value), text, QString::fromUtf8(c.prefix),
                   QString::fromUtf8(c.suffix));
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
  }
}

TEST(HabitText, AreasByWhichAreGiven) {
  struct Case {
    const char* total;
    const char* living;
    const char* kitchen;
    const char* rooms;
    const char* text;
  };
  const Case cases[] = {
      {"", "", "", "", ""},
      {"", "", "", "20", "комнаты (20)"},
      {"", "", "9", "", "кухня 9"},
      {"", "", "9", "20", "комнаты (20), кухня 9"},
      {"", "30", "", "", "жилая 30"},
      {"", "30", "", "20", "жилая 30(20)"},
      {"", "30", "9", "", "жилая 30, кухня 9"},
      {"", "30", "9", "20", "жилая 30(20), кухня 9"},
      {"54", "", "", "", "общ. 54"},
      {"54", "", "", "20", "общ. 54, комнаты (20)"},
      {"54", "", "9", "", "общ. 54, кухня 9"},
      {"54", "", "9", "20", "54/(20)/9"},
      {"54", "30", "", "", "общ. 54, жилая 30"},
      {"54", "30", "", "20", "общ. 54, жилая 30(20)"},
      {"54", "30", "9", "", "54/30/9"},
      {" 54 ", "30", "9,5", "12", "54/30(12)/9,5"},
      // Room areas that repeat the living area, zeros and words count as not given.
      {"", " 30", "", "30 ", "жилая 30"},
      {"0", "0,0", "9", "", "кухня 9"},
      {"54", "нет", "0.00001", "", "общ. 54"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AreasText(QString::fromUtf8(c.total), QString::fromUtf8(c.living), QString::fromUtf8(c.kitchen),
                        QString::fromUtf8(c.rooms)),
              QString::fromUtf8(c.text))
        << c.total << "|" << c.living << "|" << c.kitchen << "|" << c.rooms;
}

TEST(HabitText, RecordOfALayer) {
  const TXmlDocument def = TXmlDocument::Parse(QStringLiteral(
      "<data-layer class='DL.DataLayer'><table class='DL.XMLTable'><fields><field name='aptp_id'/>"
      "<field name='tlrmqt'/><field name='street_name'/></fields><records>"
      "<record aptp_id='1' tlrmqt='3' street_name='Лесная'/></records></table></data-layer>"));
  const TComPtr<IDataLayer> layer = CreateDataLayer(def.DocumentElement());
  EXPECT_EQ(RecordHabitText(layer.Get(), *layer->RecIdByIdx(0)), QStringLiteral("3-комн. кв-ра, Лесная"));
}

}  // namespace

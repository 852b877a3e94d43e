#pragma once
// The coclasses of the type library: class ids, programmatic identifiers and threading models.
// Six are declared without a factory; creating them answers that the class is not registered.

#include "com/UComBase.h"

#include <array>

constexpr TGUID LIBID_VymFrameLib = TGUID::FromString("{37E2A18E-4F9A-4FE0-A837-6495B32F757D}");
constexpr const char* kVymTypeLibName = "VymFrameLib";

enum class TCoclassModel { NoFactory, Single, Apartment };

struct TCoclassInfo {
  const char* Coclass;  // as the type library spells it; the ProgID is "VymFrameLib." + Coclass
  TGUID ClsId;
  const char* AutoClass;  // the automation class that serves it
  const char* PageClass;  // what GetClass answers (Kaliningrad search: one of two)
  TCoclassModel Model;
};

constexpr std::array<TCoclassInfo, 57> kVymCoclasses = {{
    {"RegnXXHabitSearchFrameClass", TGUID::FromString("{E39F4EB1-5D9F-48A4-8AE0-C855D2C014CA}"), "", "",
     TCoclassModel::NoFactory},
    {"MskHabitSearchFrameClass", TGUID::FromString("{815183D8-1FA0-4C52-B6B0-1323E1C5550C}"),
     "TMskHabitSearchFrameClass", "TMskHabitSearchFrame", TCoclassModel::Single},
    {"SpbHabitSearchFrameClass", TGUID::FromString("{E422F19A-8C0D-4371-AAA4-2555300F2D20}"),
     "TSpbHabitSearchClass", "TSpbHabitSearchFrame", TCoclassModel::Single},
    {"SpbCommreSearchFrameClass", TGUID::FromString("{6D8F5047-D545-430D-B721-5B0C60873993}"),
     "TSpbCommreSearchClass", "TSpbCommreSearchFrame", TCoclassModel::Single},
    {"SpbCottageSearchFrameClass", TGUID::FromString("{740F91CF-3188-46A3-9098-CA2B286B4EF1}"),
     "TSpbCottageSearchClass", "TSpbCottageSearchFrame", TCoclassModel::Single},
    {"MskCottageSearchFrameClass", TGUID::FromString("{6EE8ECC6-EBD8-445C-B54C-F34890943583}"),
     "TMskCottageSearchClass", "TMskCottageSearchFrame", TCoclassModel::Single},
    {"MskCommreSearchFrameClass", TGUID::FromString("{4FE7BAC4-7CC7-4EA3-9F04-45B3F3C772F0}"),
     "TMskCommreSearchClass", "TMskCommreSearchFrame", TCoclassModel::Single},
    {"MskHabitRentSearchFrameClass", TGUID::FromString("{3BC7F82B-D6EA-49F9-AB78-19CC0A0315BF}"),
     "TMskHabitRentSearchClass", "TMskHabitRentSearchFrame", TCoclassModel::Single},
    {"FornReSearchFrameClass", TGUID::FromString("{3D0BAE2B-94BE-49FD-A57C-C97344E435F6}"),
     "TFornReSearchClass", "TFornReSearchFrame", TCoclassModel::Single},
    {"FornHabitSearchFrameClass", TGUID::FromString("{DA9824EB-8D55-4232-B2C1-F76AB8D086B1}"),
     "TFornHabitSearchFrameClass", "TFornHabitSearchFrame", TCoclassModel::Single},
    {"RegnHabitSearchFrameClass", TGUID::FromString("{B91FFDD6-47B6-4CAF-B608-BCCCBBB55082}"),
     "TRegnHabitSearchClass", "TRegnHabitSearchFrame", TCoclassModel::Single},
    {"RegnCommreSearchFrameClass", TGUID::FromString("{16F91A6B-E764-4A27-A41A-048927E727F9}"),
     "TRegnCommreSearchClass", "TRegnCommreSearchFrame", TCoclassModel::Single},
    {"RegnCottageSearchFrameClass", TGUID::FromString("{41C68F1B-7D7B-414A-8707-01D7A3CFD811}"),
     "TRegnCottageSearchClass", "TRegnCottageSearchFrame", TCoclassModel::Single},
    {"RegnNovaSearchFrameClass", TGUID::FromString("{E059CEA4-AD86-4D9E-A4D6-FFEFBD4EA78A}"),
     "TRegnNovaSearchClass", "TRegnNovaSearchFrame", TCoclassModel::Single},
    {"IpotekaSearchFrameClass", TGUID::FromString("{55C32303-F865-4456-A5D7-2F07D5C200E3}"),
     "TIpotekaSearchClass", "TIpotekaSearchFrame", TCoclassModel::Single},
    {"KlgdHabitSearchFrameClass", TGUID::FromString("{C30A948A-4E68-4799-9A38-89E9AED7649F}"),
     "TKlgdHabitSearchClass", "TKlgdHabitSearchFrame", TCoclassModel::Single},
    {"DemandSearchFrameClass", TGUID::FromString("{C9D2E53F-7E3E-410C-9021-D51B8B2AFDCF}"),
     "TDemandSearchClass", "TDemandSearchFrame", TCoclassModel::Single},
    {"VymFrameClass", TGUID::FromString("{163771F6-6669-46E9-ABCE-E4F2629B71AC}"), "", "",
     TCoclassModel::NoFactory},
    {"MskHabitFrameClass", TGUID::FromString("{61EB5FB1-956E-4015-9377-27B146FA8C7F}"), "TMskHabitFrameClass",
     "TMskHabitFrame", TCoclassModel::Apartment},
    {"SpbHabitFrameClass", TGUID::FromString("{789B23FD-DE15-41BB-964D-DF703F05E064}"), "TSpbHabitFrameClass",
     "TSpbHabitFrame", TCoclassModel::Apartment},
    {"SpbCommreFrameClass", TGUID::FromString("{0162230B-F4D6-4CFB-9716-29F8504599F1}"),
     "TSpbCommreFrameClass", "TSpbCommreFrame", TCoclassModel::Apartment},
    {"SpbCottageFrameClass", TGUID::FromString("{D585A903-6A41-42A5-97D8-CD13C5ED1F56}"),
     "TSpbCottageFrameClass", "TSpbCottageFrame", TCoclassModel::Apartment},
    {"MskCottageFrameClass", TGUID::FromString("{8495DB18-3F83-4813-AC65-C2B84839CAE7}"),
     "TMskCottageFrameClass", "TMskCottageFrame", TCoclassModel::Apartment},
    {"MskCommreFrameClass", TGUID::FromString("{8E7413AB-F46F-4CEC-BB5B-6CFA0D9FC457}"),
     "TMskCommreFrameClass", "TMskCommreFrame", TCoclassModel::Apartment},
    {"MskHabitRentFrameClass", TGUID::FromString("{7967B9F7-D97E-4F75-9E30-FE3C900B269C}"),
     "TMskHabitRentFrameClass", "TMskHabitRentFrame", TCoclassModel::Apartment},
    {"FornReFrameClass", TGUID::FromString("{AA0711EC-7B94-40F5-BB9B-E34BF73EA56F}"), "TFornReFrameClass",
     "TFornReFrame", TCoclassModel::Apartment},
    {"FornHabitFrameClass", TGUID::FromString("{E7373F92-78DB-4888-A21A-CF11B0BA952A}"),
     "TFornHabitFrameClass", "TFornHabitFrame", TCoclassModel::Apartment},
    {"RegnHabitFrameClass", TGUID::FromString("{4F376C44-DB4C-474E-B279-19665EBADDC0}"),
     "TRegnHabitFrameClass", "TRegnHabitFrame", TCoclassModel::Apartment},
    {"RegnCommreFrameClass", TGUID::FromString("{04D962F0-6087-48F6-B076-8F9840417590}"),
     "TRegnCommreFrameClass", "TRegnCommreFrame", TCoclassModel::Apartment},
    {"RegnCottageFrameClass", TGUID::FromString("{5C256BAB-178B-45E0-AC82-C92B0C46A4DD}"),
     "TRegnCottageFrameClass", "TRegnCottageFrame", TCoclassModel::Apartment},
    {"RegnNovaFrameClass", TGUID::FromString("{E6804435-220F-4DB9-A351-0651C0867483}"), "TRegnNovaFrameClass",
     "TRegnNovaFrame", TCoclassModel::Apartment},
    {"IpotekaFrameClass", TGUID::FromString("{24269A54-8DFA-4CFF-92ED-BF3FF5A7CDC3}"), "TIpotekaFrameClass",
     "TIpotekaFrame", TCoclassModel::Apartment},
    {"KlgdHabitFrameClass", TGUID::FromString("{DF60615F-AAA4-40E0-96C8-99607DD53E10}"),
     "TKlgdHabitFrameClass", "TKlgdHabitFrame", TCoclassModel::Apartment},
    {"DemandFrameClass", TGUID::FromString("{5AA09BD9-36FF-4D0C-8688-E5F95CC55B2C}"), "TDemandFrameClass",
     "TDemandFrame", TCoclassModel::Apartment},
    {"RegnXXHabitFrameClass", TGUID::FromString("{E2F5BFCC-3FB0-4E82-AE0F-101A9C13276F}"), "", "",
     TCoclassModel::NoFactory},
    {"BaseSetupFormClass", TGUID::FromString("{BB929375-6968-487E-9536-BD4AA3AC08E8}"), "", "",
     TCoclassModel::NoFactory},
    {"MskCommreEdFrameClass", TGUID::FromString("{1455CD82-0C50-48DC-ABFB-E764B6B72B5C}"),
     "TMskCommreEdFrameClass", "TMskCommreEdFrame", TCoclassModel::Apartment},
    {"SpbCommreEdFrameClass", TGUID::FromString("{0AFE1B4C-B175-4184-9A1A-150AC1B7EE18}"),
     "TSpbCommreEdFrameClass", "TSpbCommreEdFrame", TCoclassModel::Apartment},
    {"SpbCottageEdFrameClass", TGUID::FromString("{E205FC04-4FF4-40B3-9DC7-3DBE665BFC40}"),
     "TSpbCottageEdFrameClass", "TSpbCottageEdFrame", TCoclassModel::Apartment},
    {"MskCottageEdFrameClass", TGUID::FromString("{071BBD97-2B4E-4760-A322-4EDAC061A09A}"),
     "TMskCottageEdFrameClass", "TMskCottageEdFrame", TCoclassModel::Apartment},
    {"MskHabitEdFrameClass", TGUID::FromString("{924F394F-90E6-484F-87F1-31AB11BC62E0}"),
     "TMskHabitEdFrameClass", "TMskHabitEdWithImportFrame", TCoclassModel::Apartment},
    {"MskNovaEdFrameClass", TGUID::FromString("{D982BF02-F8C0-44D8-A4D6-ED81ADC600E8}"),
     "TMskNovaEdFrameClass", "TMskNovaEdFrame", TCoclassModel::Apartment},
    {"MskNovaEdGeoFrameClass", TGUID::FromString("{AF37A764-86FC-4DA3-B250-9F5345DF0463}"),
     "TMskNovaEdGeoFrameClass", "TMskNovaEdGeoFrame", TCoclassModel::Apartment},
    {"RegnHabitEdFrameClass", TGUID::FromString("{6FB4A999-50D9-442A-BAEB-19D3E9850FA7}"),
     "TRegnHabitEdFrameClass", "TRegnHabitEdFrame", TCoclassModel::Apartment},
    {"SpbHabitEdFrameClass", TGUID::FromString("{BDF0419C-6434-4B70-97C9-517DB9692047}"),
     "TSpbHabitEdFrameClass", "TSpbHabitEdFrame", TCoclassModel::Apartment},
    {"MskHabitRentEdFrameClass", TGUID::FromString("{6930410D-D1AA-41D1-BAFF-232D39E38248}"),
     "TMskHabitRentEdFrameClass", "TMskHabitRentEdFrame", TCoclassModel::Apartment},
    {"MyBaseFrameClass", TGUID::FromString("{82B9A885-F5FF-4412-97A2-477F7528E088}"), "TMyBaseFrameClass",
     "TMyBaseFrame", TCoclassModel::Apartment},
    {"PersonalCabinetFrameClass", TGUID::FromString("{C6CDE3E3-8E89-4BDC-A90A-D1737A11A918}"),
     "TPersonalCabinetFrameClass", "TPersonalCabinetFrame", TCoclassModel::Apartment},
    {"MyBaseRecycleFrameClass", TGUID::FromString("{E651D9E1-2DD3-4BD0-8A3D-3DFFEAC1B99F}"),
     "TMyBaseRecycleFrameClass", "TMyBaseRecycleFrame", TCoclassModel::Apartment},
    {"WebCabinetFrameClass", TGUID::FromString("{89A1CB8B-3D9E-42BE-B9A3-8E9E2128597A}"),
     "TWebCabinetFrameClass", "TWebCabinetFrame", TCoclassModel::Apartment},
    {"RegnXXHabitEdFrameClass", TGUID::FromString("{BFCFD6C2-CB5E-4280-830E-09DA471F9FEF}"), "", "",
     TCoclassModel::NoFactory},
    {"KlgdHabitEdFrameClass", TGUID::FromString("{85DA4E7C-F01B-4780-949F-EC1A3544EEB2}"),
     "TKlgdHabitEdFrameClass", "", TCoclassModel::Apartment},
    {"BaseDataModuleFactory", TGUID::FromString("{FC31BFFD-C033-4FD3-9129-7DB40AA4675A}"), "", "",
     TCoclassModel::NoFactory},
    {"MskHabitEdGeoFrameClass", TGUID::FromString("{A9CF19DB-9DA8-420C-86BE-18F09037F846}"),
     "TMskHabitEdGeoFrameClass", "TMskHabitEdGeoFrame", TCoclassModel::Apartment},
    {"MskNovaFrameClass", TGUID::FromString("{9EAD266A-E9D3-415A-97EE-4F1D5D7D16BD}"), "TMskNovaFrameClass",
     "TMskNovaFrame", TCoclassModel::Apartment},
    {"MskNovaApartFameClass", TGUID::FromString("{6FB6B2B0-184C-4F9F-B10C-39E715DA94E1}"),
     "TMskNovaApartFrameClass", "TMskNovaApartFrame", TCoclassModel::Apartment},
    {"MskNovaSearchFrameClass", TGUID::FromString("{1AEA6336-5D34-4E37-941B-74740E3CE797}"),
     "TMskNovaSearchClass", "TMskNovaSearchFrame", TCoclassModel::Single},
}};

constexpr TGUID CLASS_RegnXXHabitSearchFrameClass =
    TGUID::FromString("{E39F4EB1-5D9F-48A4-8AE0-C855D2C014CA}");
constexpr TGUID CLASS_MskHabitSearchFrameClass = TGUID::FromString("{815183D8-1FA0-4C52-B6B0-1323E1C5550C}");
constexpr TGUID CLASS_SpbHabitSearchFrameClass = TGUID::FromString("{E422F19A-8C0D-4371-AAA4-2555300F2D20}");
constexpr TGUID CLASS_SpbCommreSearchFrameClass = TGUID::FromString("{6D8F5047-D545-430D-B721-5B0C60873993}");
constexpr TGUID CLASS_SpbCottageSearchFrameClass =
    TGUID::FromString("{740F91CF-3188-46A3-9098-CA2B286B4EF1}");
constexpr TGUID CLASS_MskCottageSearchFrameClass =
    TGUID::FromString("{6EE8ECC6-EBD8-445C-B54C-F34890943583}");
constexpr TGUID CLASS_MskCommreSearchFrameClass = TGUID::FromString("{4FE7BAC4-7CC7-4EA3-9F04-45B3F3C772F0}");
constexpr TGUID CLASS_MskHabitRentSearchFrameClass =
    TGUID::FromString("{3BC7F82B-D6EA-49F9-AB78-19CC0A0315BF}");
constexpr TGUID CLASS_FornReSearchFrameClass = TGUID::FromString("{3D0BAE2B-94BE-49FD-A57C-C97344E435F6}");
constexpr TGUID CLASS_FornHabitSearchFrameClass = TGUID::FromString("{DA9824EB-8D55-4232-B2C1-F76AB8D086B1}");
constexpr TGUID CLASS_RegnHabitSearchFrameClass = TGUID::FromString("{B91FFDD6-47B6-4CAF-B608-BCCCBBB55082}");
constexpr TGUID CLASS_RegnCommreSearchFrameClass =
    TGUID::FromString("{16F91A6B-E764-4A27-A41A-048927E727F9}");
constexpr TGUID CLASS_RegnCottageSearchFrameClass =
    TGUID::FromString("{41C68F1B-7D7B-414A-8707-01D7A3CFD811}");
constexpr TGUID CLASS_RegnNovaSearchFrameClass = TGUID::FromString("{E059CEA4-AD86-4D9E-A4D6-FFEFBD4EA78A}");
constexpr TGUID CLASS_IpotekaSearchFrameClass = TGUID::FromString("{55C32303-F865-4456-A5D7-2F07D5C200E3}");
constexpr TGUID CLASS_KlgdHabitSearchFrameClass = TGUID::FromString("{C30A948A-4E68-4799-9A38-89E9AED7649F}");
constexpr TGUID CLASS_DemandSearchFrameClass = TGUID::FromString("{C9D2E53F-7E3E-410C-9021-D51B8B2AFDCF}");
constexpr TGUID CLASS_VymFrameClass = TGUID::FromString("{163771F6-6669-46E9-ABCE-E4F2629B71AC}");
constexpr TGUID CLASS_MskHabitFrameClass = TGUID::FromString("{61EB5FB1-956E-4015-9377-27B146FA8C7F}");
constexpr TGUID CLASS_SpbHabitFrameClass = TGUID::FromString("{789B23FD-DE15-41BB-964D-DF703F05E064}");
constexpr TGUID CLASS_SpbCommreFrameClass = TGUID::FromString("{0162230B-F4D6-4CFB-9716-29F8504599F1}");
constexpr TGUID CLASS_SpbCottageFrameClass = TGUID::FromString("{D585A903-6A41-42A5-97D8-CD13C5ED1F56}");
constexpr TGUID CLASS_MskCottageFrameClass = TGUID::FromString("{8495DB18-3F83-4813-AC65-C2B84839CAE7}");
constexpr TGUID CLASS_MskCommreFrameClass = TGUID::FromString("{8E7413AB-F46F-4CEC-BB5B-6CFA0D9FC457}");
constexpr TGUID CLASS_MskHabitRentFrameClass = TGUID::FromString("{7967B9F7-D97E-4F75-9E30-FE3C900B269C}");
constexpr TGUID CLASS_FornReFrameClass = TGUID::FromString("{AA0711EC-7B94-40F5-BB9B-E34BF73EA56F}");
constexpr TGUID CLASS_FornHabitFrameClass = TGUID::FromString("{E7373F92-78DB-4888-A21A-CF11B0BA952A}");
constexpr TGUID CLASS_RegnHabitFrameClass = TGUID::FromString("{4F376C44-DB4C-474E-B279-19665EBADDC0}");
constexpr TGUID CLASS_RegnCommreFrameClass = TGUID::FromString("{04D962F0-6087-48F6-B076-8F9840417590}");
constexpr TGUID CLASS_RegnCottageFrameClass = TGUID::FromString("{5C256BAB-178B-45E0-AC82-C92B0C46A4DD}");
constexpr TGUID CLASS_RegnNovaFrameClass = TGUID::FromString("{E6804435-220F-4DB9-A351-0651C0867483}");
constexpr TGUID CLASS_IpotekaFrameClass = TGUID::FromString("{24269A54-8DFA-4CFF-92ED-BF3FF5A7CDC3}");
constexpr TGUID CLASS_KlgdHabitFrameClass = TGUID::FromString("{DF60615F-AAA4-40E0-96C8-99607DD53E10}");
constexpr TGUID CLASS_DemandFrameClass = TGUID::FromString("{5AA09BD9-36FF-4D0C-8688-E5F95CC55B2C}");
constexpr TGUID CLASS_RegnXXHabitFrameClass = TGUID::FromString("{E2F5BFCC-3FB0-4E82-AE0F-101A9C13276F}");
constexpr TGUID CLASS_BaseSetupFormClass = TGUID::FromString("{BB929375-6968-487E-9536-BD4AA3AC08E8}");
constexpr TGUID CLASS_MskCommreEdFrameClass = TGUID::FromString("{1455CD82-0C50-48DC-ABFB-E764B6B72B5C}");
constexpr TGUID CLASS_SpbCommreEdFrameClass = TGUID::FromString("{0AFE1B4C-B175-4184-9A1A-150AC1B7EE18}");
constexpr TGUID CLASS_SpbCottageEdFrameClass = TGUID::FromString("{E205FC04-4FF4-40B3-9DC7-3DBE665BFC40}");
constexpr TGUID CLASS_MskCottageEdFrameClass = TGUID::FromString("{071BBD97-2B4E-4760-A322-4EDAC061A09A}");
constexpr TGUID CLASS_MskHabitEdFrameClass = TGUID::FromString("{924F394F-90E6-484F-87F1-31AB11BC62E0}");
constexpr TGUID CLASS_MskNovaEdFrameClass = TGUID::FromString("{D982BF02-F8C0-44D8-A4D6-ED81ADC600E8}");
constexpr TGUID CLASS_MskNovaEdGeoFrameClass = TGUID::FromString("{AF37A764-86FC-4DA3-B250-9F5345DF0463}");
constexpr TGUID CLASS_RegnHabitEdFrameClass = TGUID::FromString("{6FB4A999-50D9-442A-BAEB-19D3E9850FA7}");
constexpr TGUID CLASS_SpbHabitEdFrameClass = TGUID::FromString("{BDF0419C-6434-4B70-97C9-517DB9692047}");
constexpr TGUID CLASS_MskHabitRentEdFrameClass = TGUID::FromString("{6930410D-D1AA-41D1-BAFF-232D39E38248}");
constexpr TGUID CLASS_MyBaseFrameClass = TGUID::FromString("{82B9A885-F5FF-4412-97A2-477F7528E088}");
constexpr TGUID CLASS_PersonalCabinetFrameClass = TGUID::FromString("{C6CDE3E3-8E89-4BDC-A90A-D1737A11A918}");
constexpr TGUID CLASS_MyBaseRecycleFrameClass = TGUID::FromString("{E651D9E1-2DD3-4BD0-8A3D-3DFFEAC1B99F}");
constexpr TGUID CLASS_WebCabinetFrameClass = TGUID::FromString("{89A1CB8B-3D9E-42BE-B9A3-8E9E2128597A}");
constexpr TGUID CLASS_RegnXXHabitEdFrameClass = TGUID::FromString("{BFCFD6C2-CB5E-4280-830E-09DA471F9FEF}");
constexpr TGUID CLASS_KlgdHabitEdFrameClass = TGUID::FromString("{85DA4E7C-F01B-4780-949F-EC1A3544EEB2}");
constexpr TGUID CLASS_BaseDataModuleFactory = TGUID::FromString("{FC31BFFD-C033-4FD3-9129-7DB40AA4675A}");
constexpr TGUID CLASS_MskHabitEdGeoFrameClass = TGUID::FromString("{A9CF19DB-9DA8-420C-86BE-18F09037F846}");
constexpr TGUID CLASS_MskNovaFrameClass = TGUID::FromString("{9EAD266A-E9D3-415A-97EE-4F1D5D7D16BD}");
constexpr TGUID CLASS_MskNovaApartFameClass = TGUID::FromString("{6FB6B2B0-184C-4F9F-B10C-39E715DA94E1}");
constexpr TGUID CLASS_MskNovaSearchFrameClass = TGUID::FromString("{1AEA6336-5D34-4E37-941B-74740E3CE797}");

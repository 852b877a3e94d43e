#pragma once
// The places the sample geography is made of, as nested lists.

#include <vector>

struct TSampleStreetDef {
  const char* Name;
  int OldId;  // -1: the street has no old code
};

struct TSamplePlaceDef {
  const char* Name;
  int AOrder;
  int OldId;
  std::vector<TSampleStreetDef> Streets;
};

struct TSampleAreaDef {
  const char* Name;
  int AOrder;
  std::vector<TSamplePlaceDef> Places;
};

struct TSampleRegionDef {
  int Code;  // the real region code, and its id
  const char* Name;
  int Okrug;
  std::vector<TSampleAreaDef> Areas;
};

struct TSampleForeignRegionDef {
  const char* Name;
  std::vector<TSamplePlaceDef> Places;  // directly under the region
};

struct TSampleCountryDef {
  const char* Name;
  int CountryId;
  std::vector<TSampleForeignRegionDef> Regions;
};

extern const char* const kSampleOkrugs[8];             // the federal districts, ids 1 to 8
const std::vector<TSampleRegionDef>& SampleRegions();  // codes 1 to 50 in order
const std::vector<TSampleCountryDef>& SampleCountries();
struct TSampleKlgdDistrictDef {
  const char* Name;
  std::vector<const char*> Streets;
};
const std::vector<TSampleKlgdDistrictDef>& SampleKlgdDistricts();

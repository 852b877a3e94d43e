#pragma once
// Bringing the program folder up to date at start: the vendor files of the definition, the
// registration of the page library, and the definition itself.

#include "THostDefinition.h"

#include <memory>

// The folder of the running program: the library, the tools and the shipped definition lie there.
QString ProgramDir();
// Copies the shipped definition (by default the one beside the program) into the program folder as
// vendor files; the user's copies stay.
void InstallVendorFiles(const QString& shipped = QString());
// Registers the page library beside the program unless it is registered from there already.
void RegisterFrameLibrary();
std::shared_ptr<THostDefinition> LoadHostDefinition();
// On the first start the sample adverts and dictionaries are made, with progress on the splash window.
void EnsureSampleData();

class TLoopbackService;
// The components and URL actions that the host offers to definitions.
void RegisterHostClasses();
// The service's addresses for the definition's settings ("${Vym.ini:loopback/...}"): written into
// "Vym.ini" of the program folder only where it has none; an address the user set there stands, and
// this process reaches its own service whatever another host wrote.
void PublishServiceAddresses(const TLoopbackService& service);
// The port the services had last time, so that stored photo addresses stay valid; 0 when none.
quint16 PublishedServicePort();
// The sample host's services: their photos and id counter in the program folder, the port of last
// time when it is free, and their addresses published.
void StartLoopbackService(TLoopbackService& service);

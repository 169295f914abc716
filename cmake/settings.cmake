# The defaults of the settings that Ostrel.ini can override. Lists are separated by "|".
set(OSTREL_UPDATE_URL "http://update.lumora.example/notify/Vexawebmail_ver2.ini"
  CACHE STRING "Address of the update description")
set(OSTREL_SIGNERS
  "Vexa Software Ltd.|Vexa Technology Ltd.|Vexa Networks Ltd.|Vexa Inc.|Lumora Software Ltd."
  CACHE STRING "Certificate subject names whose programs may run")
set(OSTREL_PROBE_SERVER "probe.lumora.example"
  CACHE STRING "Host, with an optional port, that answers the server-list probe")
set(OSTREL_DOWNLOAD_HOSTS
  "dl.lumora.example|down.lumora.example|update.lumora.example|dl.vexa.example|*.cdn.vexa.example"
  CACHE STRING "Host patterns of the maker's download servers")
set(OSTREL_SUITE_UPDATER_KEY "Software\\Gardimo\\Update"
  CACHE STRING "The security suite's updater key under HKEY_LOCAL_MACHINE")
set(OSTREL_SUITE_TOOL_PATH "SoftMgr\\SoftMgr.exe"
  CACHE STRING "The suite's software manager, relative to the suite's folder")

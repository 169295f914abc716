/* The least that a browser does with Ostrel.dll. */
#include "ostrel.h"

typedef int32_t Init(OstrelHost*);
typedef void Load(const wchar_t* required_version, const wchar_t* arguments, uint32_t show_mode);

static int32_t IsSignedIn(void) { return 1; }
static void GetId(wchar_t* id, uint32_t capacity) { lstrcpynW(id, L"alice", (int)capacity); }

static void FillTable(OstrelHost* host, void* table, int32_t table_id) {
  OstrelAccountTable* account = table;
  (void)host;
  if (table_id != OSTREL_ACCOUNT_TABLE) return;
  account->is_account_logged_in = IsSignedIn;
  account->get_account_id = GetId;
}

int main(void) {
  static const OstrelHostOperations operations = {FillTable};
  static OstrelHost host = {&operations};
  HMODULE ostrel = LoadLibraryW(L"Ostrel.dll");
  if (!ostrel) return 1;
  Init* init = (Init*)(void*)GetProcAddress(ostrel, "AppInit");
  Load* load = (Load*)(void*)GetProcAddress(ostrel, "LoadVexaNotifyExeEx");

  init(&host);
  /* Never waits for the network. The notifier starts now, or after an update. */
  load(L"2.0.0.0", L"-sidebar", OSTREL_SHOW_PROGRESS);

  /* A browser goes on with its work here: unloading stops an update. */
  FreeLibrary(ostrel);
  return 0;
}

/* Ostrel.dll as the browser sees it: fourteen functions and one table of callbacks.
 *
 * Texts are NUL-terminated UTF-16, and capacities count characters. A null text counts as empty
 * unless its function says otherwise. Every function may be called from any thread, never waits
 * for the network and never throws. The library may be unloaded whenever none of them is running;
 * that stops an update, within 1.5 seconds at worst.
 *
 * VERSIONS COMPARE AS TEXT, not as numbers: "10.0" is below "9.0".
 *
 * Parameters that several functions share:
 *   required_version      the least acceptable version of the notifier
 *   own_required_version  the least acceptable version of this library
 *   extension_id          the calling extension; names its section of the update description
 *   range_version         the version that is matched against that section's beta ranges
 *   arguments             passed to the notifier as they are, before the library's own switches;
 *                         null passes nothing at all
 *   show_mode             one of OSTREL_SHOW_...
 */
#ifndef OSTREL_H_
#define OSTREL_H_

#include <stdint.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  /* Update without a window. Only in this mode are optional releases and betas taken. */
  OSTREL_SHOW_NOTHING = 0,
  /* Show the progress window if an update is needed. */
  OSTREL_SHOW_PROGRESS = 1,
  /* The same; and LoadVexaNotifyExeEx2 shows the window of an update that is already running,
   * or that has failed and still has its window. */
  OSTREL_SHOW_PROGRESS_NOW = 2
};

/* The number under which AppInit asks the browser for an OstrelAccountTable. */
enum { OSTREL_ACCOUNT_TABLE = 2 };

/* What the library asks about the signed-in account. The callbacks run on the threads that call
 * the library and on its update thread. A slot left null answers "nobody" or "empty". */
typedef struct OstrelAccountTable {
  /* 296, set by the library. */
  uint32_t size;
  void* unused[31];
  /* Nonzero while an account is signed in. */
  int32_t (*is_account_logged_in)(void);
  /* 1 Vexa, 2 Sina, 3 RenRen, 4 Mail, 5 Fetion. */
  int32_t (*get_account_type)(void);
  void (*get_account_id)(wchar_t* id, uint32_t capacity);
  void (*get_login_tokens)(wchar_t* t, uint32_t t_capacity, wchar_t* q, uint32_t q_capacity);
  /* The third field of the notifier's "-VexaUID:" switch. */
  void (*get_account_extra)(wchar_t* extra, uint32_t capacity);
} OstrelAccountTable;

/* The browser's interface object. A C++ object whose first virtual function is
 * FillTable(void* table, int32_t table_id) has this layout. */
typedef struct OstrelHost OstrelHost;
typedef struct OstrelHostOperations {
  /* Sets the slots of the zeroed table. */
  void (*fill_table)(OstrelHost* host, void* table, int32_t table_id);
} OstrelHostOperations;
struct OstrelHost {
  const OstrelHostOperations* operations;
};

/* Ordinal 14. Asks the browser for its table, anew on every call; null changes nothing. Until
 * then nobody is signed in. Always answers 1. */
int32_t AppInit(OstrelHost* host);

/* The four Load functions start the notifier if it is recent enough and properly signed.
 * Otherwise they begin an update that starts it afterwards, unless one is running or has failed
 * since the library was loaded. A second start for one account within four seconds is dropped. */

/* Ordinal 2. Names no account. */
void LoadVexaNotifyExe(const wchar_t* required_version, const wchar_t* arguments,
                       uint32_t show_mode);

/* Ordinal 5. Names the signed-in account. */
void LoadVexaNotifyExeEx(const wchar_t* required_version, const wchar_t* arguments,
                         uint32_t show_mode);

/* Ordinal 11. Names the signed-in account, and takes part in the staged rollout. */
void LoadVexaNotifyExeEx2(const wchar_t* extension_id, const wchar_t* range_version,
                          const wchar_t* own_required_version, const wchar_t* required_version,
                          const wchar_t* arguments, uint32_t show_mode);

/* Ordinal 13. As ordinal 11 for the caller's account, which is named only when both its id and
 * its extra text are given. With a null id no start is dropped. */
void LoadVexaNotifyExeExternal(const wchar_t* extension_id, const wchar_t* range_version,
                               const wchar_t* own_required_version, const wchar_t* required_version,
                               const wchar_t* arguments, uint32_t show_mode,
                               const wchar_t* account_id, const wchar_t* account_extra,
                               int32_t account_type);

/* The four Wnd functions give the running notifier's window. They give null when there is none,
 * when its program is older than required, or when a version or the extension id is null. */

/* Ordinal 3. The window that belongs to no account. An empty version gives null too. */
HWND GetVexaNotifyExeWnd(const wchar_t* required_version);

/* Ordinal 6. The window of the signed-in account, if there is one. */
HWND GetVexaNotifyExeWndEx(const wchar_t* required_version);

/* Ordinal 12. As ordinal 6. With check_update it also gives null when an update is due, until
 * ordinal 11 or 13 has been called. */
HWND GetVexaNotifyExeWndByVer(const wchar_t* extension_id, const wchar_t* range_version,
                              const wchar_t* own_required_version, const wchar_t* required_version,
                              int32_t check_update);

/* Ordinal 10. As ordinal 12 for the caller's account. */
HWND GetVexaNotifyExeWndExternal(const wchar_t* extension_id, const wchar_t* range_version,
                                 const wchar_t* own_required_version,
                                 const wchar_t* required_version, int32_t check_update,
                                 const wchar_t* account_id);

/* Ordinal 7. Posts a sidebar click and its value to the notifier, if that is running. */
void OnSidebarClick(uint32_t kind, LPARAM value);

/* Ordinal 8. Writes "_VexaID:" and the account id and answers 1; or, with nobody signed in,
 * writes an empty text and answers 0. */
int32_t GetVexaUID(wchar_t* buffer, int32_t capacity);

/* Ordinal 9. One of the notifier's counters for the account. Once a day, a signed-in account's
 * "Total" of 0 is reported as 1, so that the browser can show a first badge. */
uint32_t GetAccountCount(const wchar_t* key);

/* Ordinals 1 and 4. The notifier's folders, with a closing backslash. At most capacity - 2
 * characters and a NUL are written. */
void GetMailIconsPath(wchar_t* buffer, int32_t capacity);
void GetVexaNotifyDataPath(wchar_t* buffer, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_H_ */

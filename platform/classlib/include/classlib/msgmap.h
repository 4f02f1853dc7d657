// Message maps: a class lists the messages, commands and notifications it handles, and the
// library calls its member functions for them; what a class does not list goes to its base
// class's map, then to the window's default handling.
//
//   class CMyDlg : public CDialog { ... afx_msg void OnGo(); DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)
//       ON_WM_SIZE()
//   END_MESSAGE_MAP()
//
// Each entry holds a small function, made by the entry's macro, that unpacks the message's
// parameters and calls the member with its own signature (checked by the compiler).
#pragma once
#include "classlib/width.h"
#include <windows.h>

CLASSLIB_WIDTH_BEGIN

class CCmdTarget;
class CWnd;
class CDC;

// Control messages come back to the control as this base plus the message ("reflection").
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The control-colour messages reflect as this one, with the control type (CTLCOLOR_...).
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

struct AFX_MSGMAP_ENTRY {
    UINT message;  // the window message; WM_COMMAND and WM_NOTIFY also match code and id; 0 ends a map
    UINT code;     // the notification code (WM_COMMAND, WM_NOTIFY and their reflections)
    UINT firstId, lastId;  // the control or command ids (WM_COMMAND, WM_NOTIFY)
    // Calls the handler; FALSE when it did not handle the message after all (the "_EX" entries).
    BOOL (*call)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Looks the message up in this object's maps, most derived class first, and calls the
    // handler. TRUE when a handler took it; `result` is then what the message returns.
    BOOL DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // TRUE when this object's maps have an entry for the command `id` (a menu or button command).
    BOOL HandlesCommand(UINT id) const;

    // The hourglass cursor while something long runs; calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
};

// Shows the hourglass for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();  // shows the hourglass again (after a message box took the cursor)
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                                 \
protected:                                                    \
    static const AFX_MSGMAP* GetThisMessageMap();             \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                    \
        {0, 0, 0, 0, nullptr}};                                              \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                         \
    }

// An entry whose handler is the expression `call`, with `self` (the object), `wParam`,
// `lParam` and `result` in scope; the entry handles the message.
#define AFX_MSG_ENTRY(message, code, firstId, lastId, call)                                  \
    {message, code, static_cast<UINT>(firstId), static_cast<UINT>(lastId),                    \
     [](CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result) -> BOOL {         \
         [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                  \
         (void)wParam, (void)lParam, (void)result;                                            \
         call;                                                                                \
         return TRUE;                                                                         \
     }},

// --- commands and control notifications (WM_COMMAND) ---
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, 0, id, id, (self->*(memberFxn))())
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, 0, firstId, lastId, (self->*(memberFxn))(LOWORD(wParam)))
#define ON_CONTROL(code, id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, code, id, id, (self->*(memberFxn))())
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                 \
    AFX_MSG_ENTRY(WM_NOTIFY, static_cast<UINT>(code), id, id, \
                  (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result))

// --- reflected to the control that sent them ---
// void memberFxn()
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))())
// BOOL memberFxn(NMHDR*, LRESULT*): FALSE lets the parent handle the notification too
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                      \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                                   \
     [](CCmdTarget* target, WPARAM, LPARAM lParam, LRESULT* result) -> BOOL {                      \
         return (static_cast<ThisClass*>(target)->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result); \
     }},
// HBRUSH CtlColor(CDC* dc, UINT ctlColor): a brush colours the control, nullptr leaves it to the parent
#define ON_WM_CTLCOLOR_REFLECT()                                                                \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                    \
     [](CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result) -> BOOL {            \
         HBRUSH brush = static_cast<ThisClass*>(target)->CtlColor(                              \
             CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam));        \
         *result = reinterpret_cast<LRESULT>(brush);                                            \
         return brush != nullptr;                                                               \
     }},

// --- window messages, handled by members of the usual names ---
#define ON_WM_SIZE() \
    AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_ACTIVATE()                                                                              \
    AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                               \
                  self->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                                   HIWORD(wParam)))
#define ON_WM_SETTINGCHANGE()                                         \
    AFX_MSG_ENTRY(WM_SETTINGCHANGE, 0, 0, 0,                          \
                  self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam)))
#define ON_WM_SETFOCUS() \
    AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() \
    AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_LBUTTONDOWN()                                                                   \
    AFX_MSG_ENTRY(WM_LBUTTONDOWN, 0, 0, 0,                                                    \
                  self->OnLButtonDown(static_cast<UINT>(wParam),                              \
                                      CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
#define ON_WM_SETCURSOR()                                                                          \
    AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                           \
                  *result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),   \
                                              LOWORD(lParam), HIWORD(lParam)))
// int OnCreate(LPCREATESTRUCT): -1 ends the creation
#define ON_WM_CREATE() \
    AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, *result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose())
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint())
// void OnSysCommand(UINT id, LPARAM lParam)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(static_cast<UINT>(wParam), lParam))
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy())

CLASSLIB_WIDTH_END

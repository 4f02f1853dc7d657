// CSplashWnd: a bitmap shown over the wizard for one second at start-up. At most one exists; it
// removes itself when its timer is next served by the thread's message handling.
#pragma once
#include <classlib/classlib.h>

class CSplashWnd : public CWnd {
public:
    ~CSplashWnd() override;

    // Once enabled the splash stays enabled for the run.
    static void EnableSplashScreen(BOOL enable = TRUE);
    // Shows the bitmap `bitmapId` over `parent` when enabled and none is showing; nothing when
    // the bitmap cannot be loaded.
    static void ShowSplashScreen(UINT bitmapId, CWnd* parent);
    // The splash showing now (nullptr when none).
    static CSplashWnd* GetSplash() { return c_pSplashWnd; }

    void HideSplashScreen();

protected:
    CSplashWnd() = default;
    BOOL Create(CWnd* parent);
    void PostNcDestroy() override { delete this; }

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);

    HBITMAP m_bitmap = nullptr;
    UINT m_bitmapId = 0;

    static BOOL c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;

    DECLARE_MESSAGE_MAP()
};

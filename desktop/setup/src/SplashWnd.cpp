/*
 * Shows a bitmap in a popup window of its own and destroys it after a second. ShowSplashScreen
 * allocates the object, Create loads the bitmap and makes the window, and OnCreate starts the
 * timer whose tick leads through HideSplashScreen to PostNcDestroy, which deletes the object. The
 * static pointer marks the live splash until the destructor clears it.
 */
#include "SplashWnd.h"

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::~CSplashWnd() {
    if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
    if (m_bitmap) DeleteObject(m_bitmap);
}

void CSplashWnd::EnableSplashScreen(BOOL enable) { c_bShowSplashWnd = enable; }

void CSplashWnd::ShowSplashScreen(UINT bitmapId, CWnd* parent) {
    if (!c_bShowSplashWnd || c_pSplashWnd) return;
    c_pSplashWnd = new CSplashWnd;
    c_pSplashWnd->m_bitmapId = bitmapId;
    if (!c_pSplashWnd->Create(parent)) {
        delete c_pSplashWnd;  // its destructor forgets it
        return;
    }
    c_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* parent) {
    // The handle must outlive this call, since OnPaint draws from it at every repaint; the
    // destructor deletes it.
    m_bitmap = static_cast<HBITMAP>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_bitmapId), IMAGE_BITMAP, 0, 0, 0));
    BITMAP size;
    if (!m_bitmap || !GetObjectA(m_bitmap, sizeof size, &size)) return FALSE;
    return CreateEx(0, AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW)), "", WS_POPUP | WS_VISIBLE, 0, 0,
                    size.bmWidth, size.bmHeight, parent ? parent->m_hWnd : nullptr, nullptr);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    CenterWindow();
    SetTimer(1, 1000);
    return 0;
}

void CSplashWnd::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    HDC memory = CreateCompatibleDC(dc);
    BITMAP size;
    GetObjectA(m_bitmap, sizeof size, &size);
    HGDIOBJ previous = SelectObject(memory, m_bitmap);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    // A bitmap must not stay selected in a context that is being deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    EndPaint(m_hWnd, &paint);
}

void CSplashWnd::OnTimer(UINT_PTR) { HideSplashScreen(); }

void CSplashWnd::HideSplashScreen() {
    // No member may be touched after this: PostNcDestroy has deleted the object.
    DestroyWindow();  // the object ends with its window
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

#pragma once
// CTrophiesMenu (menu 24): the trophy cabinet. The 23 trophy kinds of the game (the tournament's
// trophy entries) in three categories: a column of category badges on the left, a carousel of
// the category's trophies along the top, and the selected trophy turning as a lit 3D model,
// coloured and textured when the player has won it and a grey shape when not; a trophy won shows
// the team it was won with, the match length and the difficulty. The carousel and the column are
// dragged and flicked with a finger; the buttons and the arrow keys step them too.

#include "engine/Touchpad.h"
#include "screens/menu/Menu.h"

class CM3DTexture2;
class CM3DXMesh;

class CTrophiesMenu : public CMenu {
public:
    static constexpr int kKinds = 23;
    static constexpr int kCategories = 3;
    static const int kCupCount[kCategories];
    static const int cupIndex[kCategories][10];
    static const int kGloryFrame[kCategories];
    static const int kTrophiesName[kCategories];
    // Kind k's name is text kNameText + k (kinds 16 and 17 have names of their own).
    static constexpr int kNameText = 47;
    // A turn of the model, and its step each frame.
    static constexpr int kTurn = 4096, kTurnStep = 40;
    // The carousel's and the column's spacing of one step while dragged or flung.
    static constexpr int kCarouselStep = 72, kColumnStep = 50;

    struct _TouchRect {
        int16_t x = 0, y = 0, w = 0, h = 0;
        bool Contain(const _TouchPoint& p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }
    };
    // The drag areas: the column ("page") and the carousel ("team").
    static const _TouchRect kPageRect, kTeamRect;
    enum DragKind { DRAG_NONE = 0, DRAG_COLUMN = 1, DRAG_CAROUSEL = 2 };

    explicit CTrophiesMenu(CMenuFactory* factory);
    ~CTrophiesMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoNext() override {}
    void GoBack() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void Draw3D() override { RenderCup(); }

    virtual void DrawTeamPageTitle(CGraphics* g, int x, int y);
    virtual void DrawTeamPage(CGraphics* g, int x, bool flag);
    virtual void DrawCupIcon(CGraphics*, int, int) {}

    void LoadCup(int kind);
    void RenderCup();
    void UpdateTouchTeamPage();
    void UpdateTouchFlying();

    // The kinds whose texture coordinates are stored sixteen times over.
    static bool HasScaledCoordinates(int kind);
    // The model's height and scale in the cabinet.
    static float ModelLift(int kind);
    static float ModelScale(int kind);
    static int NameText(int kind);

    int GetCategory() const { return m_nCategory; }
    // The category button's label: the name of the category shown.
    int CategoryButtonText() const { return kTrophiesName[m_nCategory]; }
    int GetIndex() const { return m_nIndex; }
    int GetKind() const { return m_nKind; }
    bool IsKindOwned() const { return m_bKindOwned; }
    bool IsOwned(int kind) const { return kind >= 0 && kind < kKinds && m_bOwned[kind]; }
    int GetListCursor() const { return m_nListCursor; }
    int GetAngle() const { return m_nAngle; }
    int GetCarouselOffset() const { return m_nCarouselOffset; }
    int GetColumnOffset() const { return m_nColumnOffset; }
    bool IsDragging() const { return m_bDragging; }
    bool IsFlinging() const { return m_bFling; }
    int GetStepsLeft() const { return m_nStepsLeft; }
    const CM3DXMesh* GetModel() const { return m_pModel; }
    const CM3DTexture2* GetTexture() const { return m_pTexture; }
    // The model's loaded texture coordinates (after the division), for tests.
    int GetModelVertexCount() const;

private:
    void Select();
    // The category and place of a cup kind, selected.
    void SelectKind(int kind);
    void ReleaseCup();

    bool m_bOwned[kKinds] = {};
    int m_nCategory = 0;
    int m_nIndex = 0;
    int m_nKind;
    bool m_bKindOwned = false;
    int m_nListCursor;
    CM3DXMesh* m_pModel = nullptr;
    CM3DTexture2* m_pTexture = nullptr;
    int m_nAngle = 0;
    int m_nCarouselOffset = 0;
    int m_nColumnOffset = 0;
    // Touch: the drag, where it started, its anchor, how long it is held; a fling's direction,
    // whether it runs along the carousel, and its steps left.
    bool m_bDragging = false;
    int m_nDragKind = 0;
    _TouchPoint m_StartPoint{};
    _TouchPoint m_Anchor{};
    int m_nHeldFrames = 0;
    int m_nDragStep = 0;
    bool m_bFling = false;
    bool m_bFlingReversed = false;
    bool m_bFlingCarousel = false;
    int m_nStepsLeft = 0;
};

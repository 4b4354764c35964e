#pragma once
// CPlayGround: the stadium scene of a match: the stadium model (day, dark-weather or night
// variant), the sky, the two goal frames, the grass laid out from tiles, the pitch markings, the
// advertising boards and the weather. The match game state embeds one and draws it in three calls
// around the players; the stadium preview uses the same object.
// Interim: the stadium art and the scene come with the stadiums; until then Initialize reports
// that nothing could be loaded and the draws do nothing.

class CGVCamera;
class CM3DDevice2;
class CM3DTextureManager;
class CWeatherCaster;

enum WEATHERPARTIAL_TYPE {
    WEATHERPARTIAL_NONE = 0,
    WEATHERPARTIAL_RAIN = 1,
    WEATHERPARTIAL_SNOW = 2,
};

enum DAYNIGHT_TYPE {
    DAYNIGHT_DAY = 0,
    DAYNIGHT_NIGHT = 1,
};

class CPlayGround {
public:
    CPlayGround();
    virtual ~CPlayGround();
    CPlayGround(const CPlayGround&) = delete;
    CPlayGround& operator=(const CPlayGround&) = delete;

    // Loads and builds everything for one match: 1, or 0 when a file of the scene is missing or
    // damaged (named in the log); nothing is drawn then.
    int Initialize(CM3DDevice2* device, CGVCamera* camera, CM3DTextureManager* textures, int stadium,
                   WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE daynight);
    // Sky, stadium, grass and markings.
    void DrawPlayGround(bool);
    // The weather.
    void DrawPlayGround_Step2();
    // Advertising boards and goal frames; all draws every board whatever the camera's distance.
    void DrawPlayGround_Step3(bool all);

    bool IsLoaded() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};

// A push button: normal, pressed and disabled pictures, touch callback from Widget.
// The pictures are drawn by the button itself (they are not children), between its negative-z
// children and the others, so the game may add a shadow at z -1, an icon or a label freely.
// Content size = the normal picture's size; anchor (0.5, 0.5).
#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

class Button : public Widget {
public:
    // An empty pressed or disabled name means "show the normal picture".
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    Button();
    ~Button() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    const std::string& getNormalFile() const { return _normalFile; }
    const std::string& getPressedFile() const { return _pressedFile; }
    const std::string& getDisabledFile() const { return _disabledFile; }
    // Nine-slice scaling is not supported; asking for it reports an error and changes nothing.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return false; }
    // Press zoom: the picture grows by the zoom scale while pressed (on by default, 0.1).
    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale);
    float getZoomScale() const { return _zoomScale; }
    // The picture shown now (normal, pressed or disabled).
    Sprite* getCurrentPicture() const;

    void draw(Renderer& renderer, const Affine& transform) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    const char* getDescriptionType() const override { return "Button"; }
    std::string getDescriptionText() const override;

protected:
    void onPressStateChanged() override;

private:
    void setPicture(Sprite*& slot, std::string& name, const std::string& file);
    void layoutPictures();

    Sprite* _normal = nullptr;
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    std::string _normalFile, _pressedFile, _disabledFile;
    bool _pressedActionEnabled = true;
    float _zoomScale = 0.1f;
};

}  // namespace eng::ui

#include "play/GameState.h"

const char* ToString(GameState state) {
    switch (state) {
        case GameState::Start:
            return "Start";
        case GameState::Title:
            return "Title";
        case GameState::Skin:
            return "Skin";
        case GameState::Play:
            return "Play";
        case GameState::Result:
            return "Result";
        case GameState::Reset:
            return "Reset";
        case GameState::End:
            return "End";
    }
    return "";
}

/*
 * Runs the outer screen sequence. GameScenes bundles the game's screen functions into a table.
 * RunSceneMachine loops over scene codes, calls the table entry for the current code and turns
 * that screen's result into the next code. A SceneDone result moves to a fixed successor; any
 * other code a screen returns becomes the next scene as it is.
 */
#include "app/scene_machine.h"

#include "app/scenes.h"
#include "core/load_error.h"

SceneTable GameScenes() {
  return {PlayLogoMovie,   LoadingScene,    TitleScene, MainMenuScene,         ResetRunState,
          StoryStillScene, TitleStillScene, GameScene,  ReleaseCommonResources};
}

namespace {
// SceneDone becomes onDone, and any other code, such as SceneQuit, passes through as the next
// scene.
int32_t After(int32_t result, int32_t onDone) { return result == SceneDone ? onDone : result; }
}  // namespace

void RunSceneMachine(const SceneTable& scenes, int32_t startScene) {
  // The game starts at the world map until a save has been loaded; from then
  // on every entry, new games included, starts at the stage start.
  int32_t gameEntryScene = SceneWorldMap;
  int32_t scene = startScene;
  bool running = true;
  while (running) {
    switch (scene) {
      case SceneLogoMovie:
        scenes.playLogoMovie("data//TarvoLogo.avi");
        scene = SceneLoading;
        break;
      case SceneLoading:
        scene = After(scenes.loadingScene(), SceneTitle);
        break;
      case SceneTitle:
        scene = After(scenes.titleScene(), SceneMainMenu);
        break;
      case SceneMainMenu:
        scene = scenes.mainMenuScene(0);
        break;
      case SceneNewGame:
        scenes.resetRunState();
        scene = After(scenes.storyStillScene(0), SceneGame);
        break;
      case SceneGameLoaded:
        gameEntryScene = SceneGameLoaded;
        scene = SceneGame;
        break;
      case SceneGame:
        scene = scenes.gameScene(gameEntryScene);
        break;
      case SceneEnding: {
        int32_t result = scenes.storyStillScene(1);
        // The title still runs only when the story still ended with SceneDone, and it gets 60000
        // ms for its last page.
        if (result == SceneDone) result = scenes.titleStillScene(0, 60000);
        scene = After(result, SceneMainMenu);
        break;
      }
      case SceneLoadFailed:
        MarkLoadFailed();
        scene = SceneQuit;
        break;
      case SceneQuit:
        scenes.releaseCommonResources();
        running = false;
        break;
      default:
        MarkLoadFailed();
        scene = SceneQuit;
        break;
    }
  }
}

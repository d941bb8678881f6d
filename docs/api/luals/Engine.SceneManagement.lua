---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.SceneManagement = {}

---@class Engine.SceneManagement.Scene: Engine.Object
---@field name string read-only
---@field isLoaded boolean read-only
---@field rootCount integer read-only
Engine.SceneManagement.Scene = {}

---@return boolean
function Engine.SceneManagement.Scene:IsValid() end

---@return Engine.SceneObject[]
function Engine.SceneManagement.Scene:GetRootGameObjects() end

---@class Engine.SceneManagement.SceneManager
Engine.SceneManagement.SceneManager = {}

---@param p1 string
---@return boolean
function Engine.SceneManagement.SceneManager.LoadScene(p1) end

---@param p1 string
---@return Engine.AsyncOperation
function Engine.SceneManagement.SceneManager.LoadSceneAsync(p1) end

---@return Engine.SceneManagement.Scene
function Engine.SceneManagement.SceneManager.GetActiveScene() end

---@return string
function Engine.SceneManagement.SceneManager.GetActiveSceneName() end

---@param p1 string
---@return Engine.SceneManagement.Scene
function Engine.SceneManagement.SceneManager.GetSceneByName(p1) end

---@param p1 function
---@return integer
function Engine.SceneManagement.SceneManager.AddSceneLoaded(p1) end

---@param p1 integer
function Engine.SceneManagement.SceneManager.RemoveSceneLoaded(p1) end


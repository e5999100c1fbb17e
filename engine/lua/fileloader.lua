-- dofile and loadfile over the engine's file loader (given as the chunk's argument). They are
-- Lua functions so that a screen coroutine can yield from inside a file run by dofile: the
-- file's code is called from Lua, never from a native frame.

local loadchunk = ...

function loadfile(name)
    return loadchunk(name)
end

function dofile(name)
    local chunk, message = loadchunk(name)
    if not chunk then
        error(message, 0)
    end
    return chunk()
end

-- GetClosure(f, ...): a function that calls f with the given arguments and returns its results.
-- The engine uses it to hand a call to a screen coroutine that runs it later.

function GetClosure(f, ...)
    args = { ... }
    -- Each closure keeps its own arguments, so closures queued for later stay independent.
    local own = args
    return function() return f(toparams(own)) end
end

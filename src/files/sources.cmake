# Sources of the files subsystem, part of lm_app.
target_sources(lm_app PRIVATE)

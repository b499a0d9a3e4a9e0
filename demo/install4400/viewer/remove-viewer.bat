@echo off
title remove-viewer.bat
echo Sample package batch file of the demo install source.
echo.
echo   Batch file:        %~f0
echo   Arguments:         [%*]
echo   Current directory: %CD%
echo.
echo A real package would now remove the router viewer.
ping -n 4 127.0.0.1 >nul
